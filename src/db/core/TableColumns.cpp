#include "db/core/TableColumns.h"

#include "db/core/CustomerTable.h"

namespace TableColumns {

namespace {

using namespace CustomerTable;

Column Text(const QString& name, const QString& defaultValue) {
    return {name, Kind::Text, "'" + defaultValue + "'"};
}

Column Integer(const QString& name) {
    return {name, Kind::Integer, "0"};
}

Column Key(const QString& name) {
    return {name, Kind::Key, {}};
}

Table CustomerTableColumns() {
    // The kind and default of each list column, in list order.
    const QList<Column> listColumns = {
        Text(ColumnName(COL_GROOM), "-"),
        Text(ColumnName(COL_BRIDE), "-"),
        Text(ColumnName(COL_PHONE), "-"),
        Text(ColumnName(COL_ADDRESS), "-"),
        Text(ColumnName(COL_WEDDING), "00-00-00"),
        Text(ColumnName(COL_SHOOT), "00-00-00"),
        Text(ColumnName(COL_RECEPTIONIST), ""),
        Text(ColumnName(COL_BIRTHDAY), "00-00"),
        Integer(ColumnName(COL_PACKAGE_PRICE)),
        Text(ColumnName(COL_PACKAGE), ""),
        Text(ColumnName(COL_PACKAGE_CONTENT), "-"),
        Key(ColumnName(COL_ID)),
        Integer(ColumnName(COL_TOTAL_SPENDING)),
        Text(ColumnName(COL_VIP), ""),
        Text(ColumnName(COL_APPOINTMENT), "00-00-00"),
        Text(ColumnName(COL_SATISFACTION), ""),
    };
    Q_ASSERT(listColumns.size() == COLUMN_COUNT);
    Table table{kTable, listColumns};
    // Meant for a receptionist's and a package's id; no statement reads or writes them.
    table.columns.append(Integer("接待小姐_id"));
    table.columns.append(Integer("套系名称_id"));
    return table;
}

} // namespace

QString ColumnDefinition(const Column& column, const ColumnTypes& types) {
    if (column.kind == Kind::Key)
        return column.name + " " + types.key;
    const QString& type = column.kind == Kind::Integer ? types.integer : types.text;
    return column.name + " " + type + " NOT NULL DEFAULT " + column.defaultValue;
}

QString CreateTableStatement(const Table& table, const ColumnTypes& types, const QStringList& moreColumns) {
    QStringList columns;
    for (const Column& column : table.columns)
        columns.append(ColumnDefinition(column, types));
    columns += moreColumns;
    return "CREATE TABLE " + table.name + " (\n    " + columns.join(",\n    ") + "\n);\n";
}

const QList<Table>& Tables() {
    const QStringList& names = DataFiles::kTables;
    static const QList<Table> tables = {
        CustomerTableColumns(),
        {names.at(1), {Key("id"), Text("小姐名字", "")}},
        {names.at(2), {Key("id"), Text("套系名称", "")}},
        {names.at(3), {Text("用户名", ""), Text("密码", "")}},
        {names.at(4), {Text("同步数据库path", ""), Text("每行打印条数", "1")}},
    };
    return tables;
}

} // namespace TableColumns
