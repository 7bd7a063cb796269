#pragma once

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"

#include <QString>

// Reads all sixteen fields of every row of the open result set, as the list fill reads them;
// returns the rows read.
inline int ReadAllFields(CAccessDb& access) {
    QString text;
    const int rows = access.GetRecordCount();
    for (int i = 0; i < rows; ++i, access.MoveNext())
        for (const QString& column : CustomerTable::ColumnNames())
            access.GetFieldText(column, text);
    return rows;
}
