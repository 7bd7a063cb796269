/*
 * Describes each side table as a TableColumns::Table: its name, its columns with their kind and
 * default, and a third list of column names. All builds every description once and returns the
 * same list on each call. The trash table's columns are taken from the customer table's
 * description as it stands when All is first called.
 */
#include "db/core/SideTables.h"

#include "db/core/CustomerTable.h"

namespace SideTables {
namespace {

using TableColumns::Column;
using TableColumns::Kind;
using TableColumns::Table;

// Text columns default to the empty literal ''.
Column Text(const QString& name) {
    return {name, Kind::Text, "''"};
}

Table HistoryColumns() {
    using namespace HistoryTable;
    // The key comes first, then the columns in the order WrittenColumns gives them; 记录编号 and 步骤
    // form the third list.
    return {kTable,
            {{kKey, Kind::Key, {}},
             Text(kTime),
             Text(kUser),
             Text(kDesk),
             {kRecord, Kind::Integer, "0"},
             Text(kField),
             Text(kOld),
             Text(kNew),
             Text(kAction),
             Text(kStep)},
            {kRecord, kStep}};
}

// The key, then the customer table's columns as they are (its 编号 an ordinary number here), then
// who deleted the record when.
Table TrashColumns() {
    // Starts with the trash's own key 序号, and names 删除时间 in the third list.
    Table table{TrashTable::kTable, {{TrashTable::kKey, Kind::Key, {}}}, {TrashTable::kDeletedAt}};
    // Reads the first entry of TableColumns::Tables() and keeps, in that entry's order, the
    // columns whose names CustomerTable::ColumnNames holds; the column is copied so that it can be
    // retyped.
    for (Column column : TableColumns::Tables().first().columns) {
        if (!CustomerTable::ColumnNames().contains(column.name))
            continue;
        // A key column becomes an ordinary integer defaulting to 0, so the record's old number is
        // kept as data and 序号 stays the only key.
        if (column.kind == Kind::Key)
            column = {column.name, Kind::Integer, "0"};
        table.columns.append(column);
    }
    // Who deleted the record, and when, follow after all of the record's columns.
    table.columns << Text(TrashTable::kDeletedAt) << Text(TrashTable::kUser) << Text(TrashTable::kDesk);
    return table;
}

} // namespace

const QList<TableColumns::Table>& All() {
    using TableColumns::Kind;
    // A function-local static, so the list is built on the first call and TrashColumns runs only
    // at that time.
    static const QList<TableColumns::Table> tables = {
        {kLunarBirthdays, {{kLunarId, Kind::Integer, "0"}}, {kLunarId}},
        {kDoneEvents,
         {{kDoneId, Kind::Integer, "0"},
          {kDoneEvent, Kind::Text, "''"},
          {kDoneDay, Kind::Text, "''"},
          {kDoneUser, Kind::Text, "''"},
          {kDoneAt, Kind::Text, "''"}},
         {kDoneDay}},
        {kFollowUps, {{kFollowUpName, Kind::Text, "''"}, {kFollowUpDays, Kind::Integer, "0"}}},
        {kRolesTable,
         {{kRolesUserColumn, Kind::Text, "''"}, {kRolesRoleColumn, Kind::Text, "''"}},
         {kRolesUserColumn}},
        {kSignInTable,
         {{kSignInIdColumn, Kind::Key, {}},
          {kSignInUserColumn, Kind::Text, "''"},
          {kSignInDeskColumn, Kind::Text, "''"},
          {kSignInTimeColumn, Kind::Text, "''"},
          {kSignInActionColumn, Kind::Text, "''"},
          {kSignInSuccessColumn, Kind::Integer, "0"}}},
        HistoryColumns(),
        TrashColumns(),
    };
    return tables;
}

} // namespace SideTables

// Same order as HistoryColumns without the key, so values given in this order line up with the
// columns.
QStringList HistoryTable::WrittenColumns() {
    return {kTime, kUser, kDesk, kRecord, kField, kOld, kNew, kAction, kStep};
}
