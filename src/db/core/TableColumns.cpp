/*
 * Describes the program's five tables column by column and writes CREATE TABLE and CREATE INDEX
 * text from them for one engine's type names. Tables() builds the list once from the customer
 * field descriptions and the name and settings table constants; the statement helpers only format
 * what they are given.
 */
#include "db/core/TableColumns.h"

#include "db/core/CustomerTable.h"
#include "db/core/CustomerFields.h"
#include "db/core/SettingsTables.h"

#include <QRegularExpression>

namespace TableColumns {

namespace {

using namespace CustomerTable;

Column Text(const QString& name, const QString& defaultValue) {
    // The default is put inside single quotes as given: Text(name, "-") stores '-'.
    return {name, Kind::Text, "'" + defaultValue + "'"};
}

Column Integer(const QString& name) {
    return {name, Kind::Integer, "0"};
}

Column Key(const QString& name) {
    return {name, Kind::Key, {}};
}

// A new record is stored with only two values: each other column starts as a save stores an
// empty field.
Column FieldColumn(const CustomerFields::Field& field) {
    const QString name = QString::fromUtf8(field.stored);
    switch (field.storedForm) {
    case CustomerFields::StoredForm::Key:
        return Key(name);
    case CustomerFields::StoredForm::ZeroWhenEmpty:
        return Integer(name);
    case CustomerFields::StoredForm::DashWhenEmpty:
        return Text(name, "-");
    case CustomerFields::StoredForm::Date:
        return Text(name, "00-00-00");
    case CustomerFields::StoredForm::MonthDay:
        return Text(name, "00-00");
    case CustomerFields::StoredForm::AsTyped:
        break;
    }
    // AsTyped fields fall through to an empty text default.
    return Text(name, "");
}

Table CustomerTableColumns() {
    Table table{kTable, {}};
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        table.columns.append(FieldColumn(field));
    // Meant for a receptionist's and a package's id; no statement reads or writes them.
    table.columns.append(Integer(ReceptionistTable().table + "_id"));
    table.columns.append(Integer(PackageTable().table + "_id"));
    return table;
}

Table NameTableColumns(const NameTable& names) {
    // A name table has only its key and a name column whose default is empty text.
    return {names.table, {Key(NameTable::kIdColumn), Text(names.nameColumn, "")}};
}

} // namespace

QString ColumnDefinition(const Column& column, const ColumnTypes& types) {
    // A key gets the engine's whole key type, with no NOT NULL or default appended.
    if (column.kind == Kind::Key)
        return column.name + " " + types.key;
    const QString& type = column.kind == Kind::Integer ? types.integer : types.text;
    // Integer("age") with integer type INTEGER gives "age INTEGER NOT NULL DEFAULT 0".
    return column.name + " " + type + " NOT NULL DEFAULT " + column.defaultValue;
}

QString CreateTableStatement(const Table& table, const ColumnTypes& types, const QStringList& moreColumns) {
    QStringList columns;
    for (const Column& column : table.columns)
        columns.append(ColumnDefinition(column, types));
    columns += moreColumns;
    return "CREATE TABLE " + table.name + " (\n    " + columns.join(",\n    ") + "\n);\n";
}

QStringList CreateIndexStatements(const Table& table) {
    QStringList statements;
    for (const QString& column : table.indexed)
        statements.append(QString("CREATE INDEX %1_%2 ON %1 (%2);\n").arg(table.name, column));
    return statements;
}

QString WhenMissing(const QString& createStatement) {
    // Anchored at the start, so only the leading keyword changes: "CREATE TABLE x (" becomes
    // "CREATE TABLE IF NOT EXISTS x ("; other text is returned unchanged.
    static const QRegularExpression create(R"(^CREATE (TABLE|INDEX) )");
    return QString(createStatement).replace(create, "CREATE \\1 IF NOT EXISTS ");
}

const QList<Table>& Tables() {
    const QStringList& names = DataFiles::kTables;
    // Built once, on the first call; entries three and four take their names by position from
    // DataFiles::kTables.
    static const QList<Table> tables = {
        CustomerTableColumns(),
        NameTableColumns(ReceptionistTable()),
        NameTableColumns(PackageTable()),
        {names.at(3), {Text("用户名", ""), Text("密码", "")}},
        {names.at(4),
         {Text(SystemSettingsTable::kMirrorFolderColumn, ""),
          Text(SystemSettingsTable::kLabelsPerRowColumn, "1")}},
    };
    return tables;
}

} // namespace TableColumns
