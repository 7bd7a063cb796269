#include "db/Schema.h"

#include "db/SqlConnection.h"

namespace Schema {

bool CreateTables(SqlConnection& connection) {
    return connection.ExecuteNative(R"(
CREATE TABLE 列表 (
    新郎姓名 TEXT NOT NULL DEFAULT '-',
    新娘姓名 TEXT NOT NULL DEFAULT '-',
    联系电话 TEXT NOT NULL DEFAULT '-',
    家庭地址 TEXT NOT NULL DEFAULT '-',
    佳期 TEXT NOT NULL DEFAULT '00-00-00',
    拍摄时间 TEXT NOT NULL DEFAULT '00-00-00',
    小姐名字 TEXT NOT NULL DEFAULT '',
    生日 TEXT NOT NULL DEFAULT '00-00',
    套系金额 INTEGER NOT NULL DEFAULT 0,
    套系名称 TEXT NOT NULL DEFAULT '',
    备注 TEXT NOT NULL DEFAULT '-',
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    前后期消费总额 INTEGER NOT NULL DEFAULT 0,
    vip TEXT NOT NULL DEFAULT '',
    预约时间 TEXT NOT NULL DEFAULT '00-00-00',
    满意度 TEXT NOT NULL DEFAULT '',
    接待小姐_id INTEGER NOT NULL DEFAULT 0,
    套系名称_id INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE 接待小姐 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    小姐名字 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE 套系名称 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    套系名称 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE admin (
    用户名 TEXT NOT NULL DEFAULT '',
    密码 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE 系统设置 (
    同步数据库path TEXT NOT NULL DEFAULT '',
    每行打印条数 TEXT NOT NULL DEFAULT '1'
);
)");
}

bool InsertFirstRows(SqlConnection& connection, const FirstRows& rows) {
    return connection.Execute("INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES (?, '1')",
                              {rows.mirrorFolder}) &&
           connection.Execute("INSERT INTO 接待小姐 (小姐名字) VALUES (?)", {rows.receptionist}) &&
           connection.Execute("INSERT INTO 套系名称 (套系名称) VALUES (?)", {rows.package}) &&
           connection.Execute("INSERT INTO admin (用户名, 密码) VALUES (?, ?)",
                              {rows.userName, rows.passwordHash});
}

} // namespace Schema
