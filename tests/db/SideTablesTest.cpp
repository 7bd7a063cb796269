/*
 * Checks the side tables kept beside the data tables: a file made without them gains them when
 * opened, along with its mirror; a copy to the server and back carries their rows, or none when
 * the source had none; and a server made without them gains them, with desk grants. Helpers drop
 * the side tables to imitate an older program's file and insert one default row into each.
 */
#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "db/DataTransfer.h"
#include "db/core/SideTables.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/Schema.h"
#include "db/server/ServerSchema.h"
#include "support/EngineDatabase.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Every table and index a file holds beside the engine's own.
QStringList Objects(const TestDatabase& db, const QString& path) {
    // The engine's own sqlite_ objects are left out, and sorting makes the list independent of
    // creation order.
    QStringList names = db.Column(path, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", "name");
    names.sort();
    return names;
}

// A file as an older program made it: the five tables only.
void DropSideTables(const TestDatabase& db, const QString& path) {
    for (const TableColumns::Table& table : SideTables::All())
        db.Exec(path, "DROP TABLE " + table.name);
}

// Takes the statement runner as a callback, so the same rows can go to a server or a file.
void AddRowToEach(const std::function<void(const QString&)>& exec) {
    for (const TableColumns::Table& table : SideTables::All())
        exec("INSERT INTO " + table.name + " DEFAULT VALUES");
}

} // namespace

TEST(SideTables, AFileOfAnOlderProgramGainsThemAtOpenAndSoDoesItsMirror) {
    TestDatabase db;
    // The objects of a freshly made file are the target that the opened older file must reach.
    const QStringList asMade = Objects(db, db.DbPath());
    DropSideTables(db, db.DbPath());
    // The mirror is copied after the drop, so it lacks the side tables too and must gain them on
    // its own.
    db.CopyToMirror();
    // An older file is still a copy of the studio's data.
    ASSERT_TRUE(DatabaseCheck::IsProgramDatabase(db.DbPath(), DatabasePassword()));

    CAccessDb access;
    access.SetMirrorPath(db.MirrorPath());
    // Opening with a mirror path set must add the tables to both files.
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
    access.Close();

    for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
        EXPECT_EQ(Objects(db, path), asMade) << path.toStdString();
        EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(path, DatabasePassword())) << path.toStdString();
    }
}

struct CarriedCase {
    const char* name;
    bool sourceHasThem; // false: a backup of an older program
};

class SideTablesCarried : public ::testing::TestWithParam<CarriedCase> {};

// A copy is the source's state: its side tables' rows, or none when it had no side tables.
TEST_P(SideTablesCarried, ByACopyToTheServerAndBack) {
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    // The server holds a row in each side table before the copy. A Replace from a source without
    // side tables must therefore leave zero rows, not keep these.
    AddRowToEach([&](const QString& statement) { server.Exec(statement); });
    TestDatabase studio;
    if (GetParam().sourceHasThem)
        AddRowToEach([&](const QString& statement) { studio.Exec(studio.DbPath(), statement); });
    else
        DropSideTables(studio, studio.DbPath());
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource(server.Source(), &error);
    ASSERT_TRUE(connection) << error.toStdString();

    const DataTransfer::Outcome in =
        DataTransfer::ReadFile(studio.DbPath(), DatabasePassword(), *connection, DataTransfer::Mode::Replace);
    ASSERT_TRUE(in.done) << in.error.toStdString();
    QTemporaryDir dir;
    const QString back = dir.filePath("back.db");
    const DataTransfer::Outcome out = DataTransfer::WriteFile(*connection, back, DatabasePassword());
    ASSERT_TRUE(out.done) << out.error.toStdString();

    // The source had one row per side table, or no side tables at all; both the server and the
    // file written back must show the same count.
    const QString rows = GetParam().sourceHasThem ? "1" : "0";
    for (const TableColumns::Table& table : SideTables::All()) {
        const QString count = "SELECT count(*) AS n FROM " + table.name;
        EXPECT_EQ(server.Column(count, "n"), QStringList{rows}) << table.name.toStdString();
        EXPECT_EQ(studio.Column(back, count, "n"), QStringList{rows}) << table.name.toStdString();
    }
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(back, DatabasePassword()));
}

INSTANTIATE_TEST_SUITE_P(Sources, SideTablesCarried,
                         ::testing::Values(CarriedCase{"FromThisProgram", true},
                                           CarriedCase{"FromAnOlderProgram", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server made by an older program gains the side tables, and the desks may use them.
TEST(SideTables, AServerOfAnOlderProgramGainsThem) {
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource(server.Source(), &error);
    ASSERT_TRUE(connection) << error.toStdString();
    for (const TableColumns::Table& table : SideTables::All())
        ASSERT_TRUE(connection->ExecuteNative("DROP TABLE " + table.name));

    // Adds the tables dropped above on the open connection; the grants checked below must come
    // with them.
    ASSERT_TRUE(AddMissingSideTables(*connection)) << connection->LastError().toStdString();

    for (const TableColumns::Table& table : SideTables::All()) {
        QStringList granted = server.Column("SELECT privilege_type FROM information_schema.role_table_grants "
                                            "WHERE grantee = ? AND table_name = ?",
                                            "privilege_type", {ServerSchema::kDesksRole, table.name});
        // Sorted because the grants come back in no set order; the desks role needs exactly these
        // four privileges on each table.
        granted.sort();
        EXPECT_EQ(granted, QStringList({"DELETE", "INSERT", "SELECT", "UPDATE"})) << table.name.toStdString();
    }
}
