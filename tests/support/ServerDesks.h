#pragma once

// A customer database on the test server with its five tables and first rows, and the desks that
// work on it: each desk connects with a connection text of its own (naming its application), so
// it is a desk of its own, as on two computers: each hears the other's announcements and not its
// own.

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/server/ServerSchema.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// Makes the five tables with a settings row, two receptionists, two packages and a user.
inline void MakeCustomerTables(PgTestClient& client) {
    ASSERT_TRUE(client.IsOpen()) << client.Error().toStdString();
    ASSERT_TRUE(client.Exec(ServerSchema::CreateScript() + R"(;
INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES ('/nowhere/', '1');
INSERT INTO 接待小姐 (小姐名字) VALUES ('王小姐'), ('李小姐');
INSERT INTO 套系名称 (套系名称) VALUES ('经典套系'), ('豪华套系');
INSERT INTO admin (用户名, 密码) VALUES ('admin', '-');)"))
        << client.Error().toStdString();
}

// The connection text of desk `desk` on the database `database` names.
inline QString DeskText(const PgTestDatabase& database, const QString& desk) {
    return database.ConnectionText() + "&application_name=lumestra%20" + desk;
}

class ServerDesksTest : public PgDatabaseTest {
  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_client = std::make_unique<PgTestClient>(m_db->ConnectionText());
        MakeCustomerTables(*m_client);
    }

    QString DeskText(const QString& desk) const { return ::DeskText(*m_db, desk); }
    DataSource Desk(const QString& desk) const { return {{}, {}, DeskText(desk)}; }
    // Opens `db` as desk `desk`.
    void OpenDesk(CAccessDb& db, const QString& desk) const {
        ASSERT_EQ(db.Open(Desk(desk)), 1);
        ASSERT_TRUE(db.ServerMode());
    }

    // Stores a record with these values of the stored columns (in their order); its 编号.
    QString AddRecord(const QStringList& values) {
        QStringList names;
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i) {
            names.append('"' + CustomerTable::StoredColumnNames()[i] + '"');
            marks.append('$' + QString::number(i + 1));
        }
        const auto rows = m_client->Query(
            QString("INSERT INTO 列表 (%1) VALUES (%2) RETURNING 编号").arg(names.join(','), marks.join(',')),
            values);
        EXPECT_TRUE(rows && rows->size() == 1) << m_client->Error().toStdString();
        return rows && rows->size() == 1 ? rows->first().first() : QString();
    }
    // The stored record's values of the stored columns, as another program reads them; empty when
    // it is gone.
    QStringList Stored(const QString& id) {
        QStringList names;
        for (const QString& name : CustomerTable::StoredColumnNames())
            names.append('"' + name + '"' + "::text");
        const auto rows = m_client->Query("SELECT " + names.join(',') + " FROM 列表 WHERE 编号 = $1", {id});
        EXPECT_TRUE(rows) << m_client->Error().toStdString();
        return rows && rows->size() == 1 ? rows->first() : QStringList();
    }
    QString Version(const QString& id) {
        const auto rows = m_client->Query("SELECT _version FROM 列表 WHERE 编号 = $1", {id});
        return rows && rows->size() == 1 ? rows->first().first() : QString();
    }
    // What another desk's editor does on a save: the record read and written by its 编号.
    static void SaveAs(CAccessDb& desk, const QString& id, const QStringList& values) {
        ASSERT_EQ(desk.OpenRecordset("SELECT * FROM 列表 WHERE 编号 = ?", {id}), 1);
        ASSERT_EQ(desk.GetRecordCount(), 1);
        ASSERT_EQ(desk.UpdateRecord(CustomerTable::StoredColumnNames(), values), 1);
    }

    std::unique_ptr<PgTestClient> m_client;
};
