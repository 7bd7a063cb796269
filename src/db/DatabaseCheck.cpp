#include "db/DatabaseCheck.h"

#include "db/CustomerTable.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/Sqlite.h"

#include <QStringList>

bool IsCustomerDatabase(const QString& path, const QString& password) {
    SqlConnection connection;
    if (!connection.Open(path, password))
        return false;
    SqlStatement tables(connection.Handle(), "SELECT name FROM sqlite_master WHERE type = 'table'");
    QStringList found;
    while (tables.Step())
        found.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables.Handle(), 0))));
    if (tables.Failed())
        return false;
    const QStringList required = {CustomerTable::kTable, "接待小姐", "套系名称", "admin", "系统设置"};
    for (const QString& table : required)
        if (!found.contains(table))
            return false;
    return true;
}
