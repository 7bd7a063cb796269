/*
 * Checks that the server tables built by ServerSchema's scripts match the file engine's tables and
 * behave like them. The fixture extends PgDatabaseTest: SetUp opens a PgTestClient on m_db and
 * runs the create script, while a TestDatabase holds the file engine's own tables to compare
 * against. Each test runs the same statement, or reads the same table description, on both sides
 * and compares: columns, the defaults of new rows, key numbering after a reset, change
 * announcements and the date functions. The last test makes its own C.UTF-8 database instead of
 * using the fixture, to test case-blind matching under a locale that folds more than ASCII.
 */
#include "db/server/ServerSchema.h"
#include "db/core/CustomerTable.h"
#include "db/file/StoredDate.h"
#include "support/PgTestServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The key a server gives each table: the file's own, or the hidden one.
QString ServerKey(const QString& table) {
    // The customer table keeps its own id column, and 接待小姐 and 套系名称 are keyed by their "id"
    // column. Every other table, "admin" for one, gets the hidden row-id column the server adds.
    if (table == CustomerTable::kTable)
        return CustomerTable::kIdColumn;
    return table == "接待小姐" || table == "套系名称" ? "id" : ServerSchema::kRowIdColumn;
}

// Compares the server database of PgDatabaseTest with a fresh file database; m_client is usable
// only after SetUp has passed its checks.
class ServerSchemaTest : public PgDatabaseTest {
  public:
    // A column of the file engine's description of a table.
    QStringList FileColumns(const QString& table, const QString& what) const {
        return m_file.Column(m_file.DbPath(), "PRAGMA table_info(" + table + ")", what);
    }

  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        // When the base fixture skipped or failed, m_db may be unusable, so no client is opened
        // and the schema is not created.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_client = std::make_unique<PgTestClient>(m_db->ConnectionText());
        ASSERT_TRUE(m_client->IsOpen()) << m_client->Error().toStdString();
        // Every test starts from a database holding the full schema made by the same script the
        // program uses.
        ASSERT_TRUE(m_client->Exec(ServerSchema::CreateScript())) << m_client->Error().toStdString();
    }

    QList<QStringList> Rows(const QString& sql, const QStringList& params = {}) {
        const auto rows = m_client->Query(sql, params);
        // A failed query is only a non-fatal failure, and the caller gets an empty list. Callers
        // that index the result check its size first, as the single-row check below does.
        EXPECT_TRUE(rows) << sql.toStdString() << ": " << m_client->Error().toStdString();
        return rows.value_or(QList<QStringList>{});
    }

    // Compared with the server: each server column and default is measured against what this file
    // holds.
    TestDatabase m_file; // the file engine's tables, made as the database tool makes them
    std::unique_ptr<PgTestClient> m_client;
};

// Each table has the file's columns in the file's order, as the matching types and never NULL
// but for the keys, then the columns only a server has.
TEST_F(ServerSchemaTest, HasTheFileTablesColumnsAndItsOwn) {
    for (const QString& table : DataFiles::kTables) {
        QStringList expected;
        const QStringList names = FileColumns(table, "name");
        const QStringList types = FileColumns(table, "type");
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A column is expected as a key only when it is the table's ServerKey; every other
            // file column must be NOT NULL on the server.
            const bool key = names[i] == ServerKey(table);
            // INTEGER maps to bigint and any other file type to text with collation C. A file
            // column "编号 INTEGER" that is the key is expected as "编号 bigint key".
            expected.append(names[i] + (types[i] == "INTEGER" ? " bigint" : " text C") +
                            (key ? " key" : " NOT NULL"));
        }
        // Tables without a key of their own from the file get the hidden row-id column last, after
        // the file's columns.
        if (ServerKey(table) == ServerSchema::kRowIdColumn)
            expected.append(ServerSchema::kRowIdColumn + " bigint key");
        // Only the customer table carries the version column, placed after all of the file's
        // columns.
        if (table == CustomerTable::kTable)
            expected.append(ServerSchema::kVersionColumn + " bigint NOT NULL");

        QStringList actual;
        const QString sql =
            "SELECT column_name, data_type, coalesce(collation_name, ''), is_nullable, is_identity "
            "FROM information_schema.columns WHERE table_name = $1 ORDER BY ordinal_position";
        for (const QStringList& column : Rows(sql, {table})) {
            // A column counts as a key only when it is an identity column and also appears in a
            // key constraint. An identity column outside any constraint shows as NOT NULL or
            // nullable, so the comparison fails.
            const bool key = column[4] == "YES" && !Rows("SELECT 1 FROM information_schema.key_column_usage "
                                                         "WHERE table_name = $1 AND column_name = $2",
                                                         {table, column[0]})
                                                        .isEmpty();
            // data_type and the collation together give "text C" for text columns; bigint has no
            // collation and so adds nothing.
            actual.append(column[0] + " " + column[1] + (column[2].isEmpty() ? "" : " " + column[2]) +
                          (key                 ? " key"
                           : column[3] == "NO" ? " NOT NULL"
                                               : " nullable"));
        }
        EXPECT_EQ(actual, expected) << table.toStdString();
    }
}

// A row stored with as few values as the program gives reads back as the file engine's does.
TEST_F(ServerSchemaTest, NewRowsGetTheFileDefaults) {
    // An empty column list means the row is stored with DEFAULT VALUES, giving every column its
    // default.
    struct Insert {
        QString table;
        QStringList columns;
        QStringList values;
    };
    const QList<Insert> inserts = {
        {CustomerTable::kTable, {"小姐名字", "套系名称"}, {"王小姐", "经典套系"}},
        {"接待小姐", {}, {}},
        {"套系名称", {}, {}},
        {"admin", {}, {}},
        {"系统设置", {}, {}},
    };
    for (const Insert& insert : inserts) {
        const QString sql =
            insert.columns.isEmpty()
                ? "INSERT INTO " + insert.table + " DEFAULT VALUES"
                : QString("INSERT INTO %1 (%2) VALUES ($1, $2)").arg(insert.table, insert.columns.join(", "));
        // The file engine takes numbered ? placeholders, so "VALUES ($1, $2)" becomes "VALUES (?1,
        // ?2)" with the same bound values.
        m_file.Exec(m_file.DbPath(), QString(sql).replace('$', "?"), insert.values);
        Rows(sql, insert.values);
        for (const QString& name : FileColumns(insert.table, "name")) {
            // The newest row: the file's largest rowid, the server's only row.
            const QStringList fileValue = m_file.Column(
                m_file.DbPath(),
                QString("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(name, insert.table), name);
            // Each table gets exactly one insert in this test, so the server table must hold one
            // row and the size check guards the indexing below.
            const QList<QStringList> serverValue = Rows(QString("SELECT %1 FROM %2").arg(name, insert.table));
            ASSERT_EQ(serverValue.size(), 1);
            // The server's key of its first row is expected to be 1; the file's key is not
            // compared, and every other column must equal the file's newest row.
            const QString expected = name == ServerKey(insert.table) ? "1" : fileValue.value(0);
            EXPECT_EQ(serverValue[0][0], expected) << insert.table.toStdString() << "." << name.toStdString();
        }
    }
    // The one customer record inserted above starts at version 1.
    EXPECT_EQ(Rows("SELECT " + ServerSchema::kVersionColumn + " FROM " + CustomerTable::kTable),
              QList<QStringList>{{"1"}});
}

// An import stores rows with their keys; after the keys are reset, new rows get numbers past them.
TEST_F(ServerSchemaTest, NewKeysFollowImportedOnes) {
    const QString table = CustomerTable::kTable;
    // Resetting the keys of empty tables leaves numbering at its start, so the next customer key
    // is 1.
    ASSERT_TRUE(m_client->Exec(ServerSchema::ResetKeysScript())) << m_client->Error().toStdString();
    EXPECT_EQ(Rows("INSERT INTO " + table + " DEFAULT VALUES RETURNING 编号"), QList<QStringList>{{"1"}});
    for (const QString& table : DataFiles::kTables) {
        const QString key = ServerKey(table);
        // Rows are stored with explicit keys 5 and 41, as an import would store them.
        Rows(QString("INSERT INTO %1 (%2) VALUES (5), (41)").arg(table, key));
        ASSERT_TRUE(m_client->Exec(ServerSchema::ResetKeysScript())) << m_client->Error().toStdString();
        // After the reset, the next key is one past the largest stored, 41 + 1 = 42. For the
        // customer table the key 1 from above is below 41 and changes nothing.
        EXPECT_EQ(Rows(QString("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key)),
                  QList<QStringList>{{"42"}})
            << table.toStdString();
    }
}

// Every change of a record is announced with its kind, its 编号 and the writer's desk id, whatever
// its application name; another program's change carries none.
TEST_F(ServerSchemaTest, RecordChangesAreAnnounced) {
    // The listen must come before the writes, or their announcements are not delivered to this
    // client.
    ASSERT_TRUE(m_client->Exec("LISTEN " + ServerSchema::kRecordsChannel));
    // The connection names itself desk1 but sets lumestra.desk to desk2 (the options text is "-c
    // lumestra.desk=desk2" encoded). The expected payloads carry desk2, so the desk id is read
    // from that setting.
    PgTestClient desk(m_db->ConnectionText() + "&application_name=desk1&options=-c%20lumestra.desk%3Ddesk2");
    ASSERT_TRUE(desk.IsOpen()) << desk.Error().toStdString();
    const QString table = CustomerTable::kTable;
    // Insert, update and delete all touch record 1, giving three announcements for 编号 1.
    ASSERT_TRUE(desk.Exec("INSERT INTO " + table + " (新郎姓名) VALUES ('张三'); UPDATE " + table +
                          " SET 新郎姓名 = '李四'; DELETE FROM " + table))
        << desk.Error().toStdString();
    // Other tables are not announced: the next announcement is the next record's.
    ASSERT_TRUE(desk.Exec("INSERT INTO 接待小姐 (小姐名字) VALUES ('王小姐'); INSERT INTO " + table +
                          " DEFAULT VALUES"));
    // m_client sets no lumestra.desk, so its announcement ends with an empty desk id: "insert 3 ".
    ASSERT_TRUE(m_client->Exec("INSERT INTO " + table + " DEFAULT VALUES"));
    // Five announcements are collected; the 接待小姐 insert is absent and the next customer record
    // takes 编号 2.
    EXPECT_EQ(m_client->Notifications(5), (QStringList{"insert 1 desk2", "update 1 desk2", "delete 1 desk2",
                                                       "insert 2 desk2", "insert 3 "}));
}

// The date functions answer as the file engine's, case for case.
TEST_F(ServerSchemaTest, DateFunctionsAnswerAsTheFileEngine) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"WithoutZeros", "2005-10-7"},
        {"WithZeros", "2005-10-07"},
        {"LeadingZerosEverywhere", "0002005-0010-0007"},
        {"FourDigitParts", "2005-0010-0007"},
        {"FourDigitYearWithZeros", "0005-01-01"},
        {"OneDigitYear", "5-3-7"},
        {"TwoDigitYear", "05-3-7"},
        {"ThreeDigitYear", "005-3-7"},
        {"Year29", "29-1-1"},
        {"Year30", "30-1-1"},
        {"Year99", "99-12-31"},
        {"YearZero", "0-1-1"},
        {"YearZeroFourDigits", "0000-01-01"},
        {"FiveDigitYear", "20051-1-1"},
        {"FiveDigitMonth", "2005-00010-1"},
        {"LeapDay", "2008-2-29"},
        {"LeapDay2000", "2000-2-29"},
        {"NoLeapDay2100", "2100-2-29"},
        {"NoLeapDay1900", "1900-2-29"},
        {"LeapDayTwoDigitYear", "00-2-29"},
        {"LeapDayOfYear04", "04-2-29"},
        {"NoLeapDayOfYear03", "03-2-29"},
        {"ThirtiethOfFebruary", "2005-2-30"},
        {"April31", "2005-4-31"},
        {"May31", "2005-5-31"},
        {"DayZero", "2005-1-0"},
        {"MonthZero", "2005-0-1"},
        {"Month13", "2005-13-1"},
        {"Day32", "2005-1-32"},
        {"EmptyForm", "00-00-00"},
        {"YearOnly", "2005-00-00"},
        {"NoYear", "00-10-7"},
        {"LastDay", "9999-12-31"},
        {"BlanksAround", " 2005-1-1 "},
        {"TabsAndLineEnds", "\t2005-1-1\r\n"},
        {"BlankInside", "2005 -1-1"},
        {"VerticalTab", "\v2005-1-1"},
        {"NoBreakSpace", "\u00a02005-1-1"},
        {"FullWidthBlank", "\u30002005-1-1"},
        {"Empty", ""},
        {"Blanks", "   "},
        {"Dash", "-"},
        {"TwoDashes", "--"},
        {"LeadingDash", "-2005-1-1"},
        {"TrailingDash", "2005-10-"},
        {"DoubleDash", "2005--1"},
        {"FourParts", "2005-10-7-1"},
        {"Slashes", "2005/10/7"},
        {"Plus", "+2005-1-1"},
        {"LetterO", "2005-1O-7"},
        {"Letters", "abcd-ef-gh"},
        {"Words", "十月七日"},
        {"FullWidthDigits", "２００５-１-１"},
        {"ArabicIndicDigits", "٢٠٠٥-١-١"},
        {"Superscripts", "²⁰⁰⁵-1-1"},
        {"Birthday", "3-15"},
        {"BirthdayWithZeros", "03-05"},
        {"BirthdayFourDigits", "0012-0031"},
        {"EmptyBirthday", "00-00"},
        {"BirthdayMonth13", "13-1"},
        {"BirthdayDay32", "1-32"},
        {"BirthdayFebruary30", "2-30"},
        {"BirthdayInBlanks", " 12-31\n"},
        {"FullWidthBirthday", "１-１"},
        {"Number", "20051007"},
    };
    QStringList texts;
    for (const auto& c : cases)
        texts.append(QString::fromUtf8(c.text));
    // One statement for every case, each text a bound value.
    QStringList values;
    // Builds "($1::text, 1), ($2::text, 2), …". The second value keeps the cases in order, and the
    // cast makes every parameter a text, the empty one included.
    for (qsizetype i = 1; i <= texts.size(); ++i)
        values.append(QString("($%1::text, %1)").arg(i));
    const QList<QStringList> rows =
        Rows("SELECT t, cdate(t), monthday(t) FROM (VALUES " + values.join(", ") + ") AS v(t, n) ORDER BY n",
             texts);
    ASSERT_EQ(rows.size(), texts.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const std::string text = cases[i].text;
        // The expected answer comes from the file engine's own readers on the same bytes. A
        // rejected text must come back from the server empty, and an accepted date is padded, as
        // 2005-10-07.
        const std::optional<StoredDate::Date> date = StoredDate::ReadDate(text);
        const std::optional<int> monthDay = StoredDate::ReadMonthDay(text);
        EXPECT_EQ(rows[i][0], texts[i]) << cases[i].name;
        EXPECT_EQ(rows[i][1],
                  date ? QString::asprintf("%04d-%02d-%02d", date->year, date->month, date->day) : QString())
            << cases[i].name;
        EXPECT_EQ(rows[i][2], monthDay ? QString::number(*monthDay) : QString()) << cases[i].name;
    }
    // A NULL argument gives NULL from both functions, not an empty text; the boolean reads back as
    // "t".
    EXPECT_EQ(Rows("SELECT cdate(NULL) IS NULL AND monthday(NULL) IS NULL"), QList<QStringList>{{"t"}});
}

// Texts compare as the file engine compares them: a case-blind match folds ASCII letters only,
// also in a database whose own locale folds more.
TEST(ServerSchemaText, CaseBlindMatchFoldsAsciiLettersOnly) {
    PgTestServer* server = PgTestServer::Instance();
    // Only when the server programs are missing is the test skipped; otherwise a shared server
    // that did not start is a failure.
    if (!server && PgTestServer::ProgramsMissing())
        GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
    ASSERT_TRUE(server) << PgTestServer::UnavailableReason().toStdString();
    // The C.UTF-8 locale folds É to é on its own, as the query below checks, so the columns'
    // ASCII-only folding comes from their collation.
    std::unique_ptr<PgTestDatabase> db = server->NewDatabase("C.UTF-8");
    ASSERT_TRUE(db);
    PgTestClient client(db->ConnectionText());
    ASSERT_TRUE(client.Exec(ServerSchema::CreateScript())) << client.Error().toStdString();
    const QString table = CustomerTable::kTable;
    ASSERT_TRUE(client.Query("INSERT INTO " + table + " (新郎姓名) VALUES ($1)", {"Émile Zoé"}));
    // The database's own locale folds É; the columns do not.
    EXPECT_EQ(client.Query("SELECT 'É' ILIKE 'é'"), QList<QStringList>{{"t"}});
    // Only ASCII letters fold. "ÉMILE ZOé" matches, one row, because É and é match only
    // themselves; "émile zoé" fails on its É.
    const struct {
        const char* pattern;
        const char* matches;
    } cases[] = {{"Émile Zoé", "1"}, {"émile zoé", "0"}, {"ÉMILE ZOÉ", "0"}, {"ÉMILE ZOé", "1"},
                 {"é%", "0"},        {"É%", "1"},        {"%zoé", "1"},      {"%ZOÉ", "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(client.Query("SELECT count(*) FROM " + table + " WHERE 新郎姓名 ILIKE $1", {c.pattern}),
                  QList<QStringList>{{c.matches}})
            << c.pattern;
    }
}

} // namespace
