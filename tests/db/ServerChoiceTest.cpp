#include "db/server/ServerChoice.h"
#include "db/AccessDb.h"
#include "db/server/PgPassFile.h"
#include "support/DbErrorLog.h"
#include "support/Files.h"
#include "support/PgTestServer.h"
#include "support/ScopedEnvironment.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <optional>

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderUserOnly = kUserOnly | QFileDevice::ExeOwner;
const QString kSecret = "Geheim7";

// Permissions as the file system reports them to the owner, group and others.
QFileDevice::Permissions PermissionsOf(const QString& path) {
    return QFileInfo(path).permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

enum class Verdict { Usable, Empty, Unparsed, Password, WeakTls };

const std::map<Verdict, QString> kMessageStarts{
    {Verdict::Empty, "没有输入服务器的连接文字。"},
    {Verdict::Unparsed, "无法识别服务器的连接文字："},
    {Verdict::Password, "连接文字里不能有密码：密码只保存在本机的密码文件（~/.pgpass）里。"},
    {Verdict::WeakTls, "连接另一台计算机上的服务器必须用 TLS 并验证服务器的证书，不能用 sslmode="},
};

struct CheckCase {
    const char* name;
    QString text;
    Verdict verdict;
    std::optional<QByteArray> pgHost = std::nullopt; // PGHOST in the environment
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckText : public ::testing::TestWithParam<CheckCase> {
  protected:
    UserFolders folders;
};

TEST_P(CheckText, AcceptsOnlyASafeConnectionText) {
    const CheckCase& c = GetParam();
    const ScopedEnvironment host("PGHOST", c.pgHost);
    const QString message = ServerChoice::Check(c.text);
    if (c.verdict == Verdict::Usable) {
        EXPECT_EQ(message, "");
    } else {
        EXPECT_TRUE(message.startsWith(kMessageStarts.at(c.verdict))) << message.toStdString();
    }
    EXPECT_FALSE(message.contains(kSecret)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckText,
    ::testing::Values(
        CheckCase{"UriToAnotherComputer", "postgresql://db.studio/studio", Verdict::Usable},
        CheckCase{"ShortSchemeWithPortAndCaCheck", "postgres://db.studio:5433/studio?sslmode=verify-ca",
                  Verdict::Usable},
        CheckCase{"KeywordsToAnotherComputer", "host=db.studio dbname=studio user=anna sslmode=verify-full",
                  Verdict::Usable},
        CheckCase{"SocketFolderWithoutTls", "host=/var/run/postgresql dbname=studio sslmode=disable",
                  Verdict::Usable},
        CheckCase{"SocketFolderInAUri", "postgresql://%2Fvar%2Frun%2Fpostgresql/studio?sslmode=disable",
                  Verdict::Usable},
        CheckCase{"DefaultSocketWithoutTls", "dbname=studio sslmode=disable", Verdict::Usable},
        CheckCase{"LocalhostWithPrefer", "postgresql://LOCALHOST/studio?sslmode=prefer", Verdict::Usable},
        CheckCase{"LoopbackAddressWithoutTls", "host=127.0.0.1 dbname=studio sslmode=disable",
                  Verdict::Usable},
        CheckCase{"Ipv6LoopbackWithRequire", "postgresql://[::1]/studio?sslmode=require", Verdict::Usable},
        CheckCase{"RequireToAnotherComputer", "postgresql://db.studio/studio?sslmode=require",
                  Verdict::WeakTls},
        CheckCase{"DisableToAnotherComputer", "host=db.studio dbname=studio sslmode=disable",
                  Verdict::WeakTls},
        CheckCase{"PreferToAnAddress", "host=192.168.1.10 sslmode=prefer", Verdict::WeakTls},
        CheckCase{"AllowThroughHostaddr", "host=localhost hostaddr=10.0.0.5 sslmode=allow", Verdict::WeakTls},
        CheckCase{"OneOfTwoHostsElsewhere", "host=localhost,db.studio sslmode=disable", Verdict::WeakTls},
        CheckCase{"OldRequireSslKeyword", "host=db.studio requiressl=1", Verdict::WeakTls},
        CheckCase{"ServiceWithoutHost", "service=studio sslmode=disable", Verdict::WeakTls},
        CheckCase{"HostFromTheEnvironment", "dbname=studio sslmode=disable", Verdict::WeakTls,
                  QByteArray("db.studio")},
        CheckCase{"PasswordInTheUri", "postgresql://anna:Geheim7@db.studio/studio", Verdict::Password},
        CheckCase{"PasswordInTheQuery", "postgresql://localhost/studio?password=Geheim7", Verdict::Password},
        CheckCase{"PasswordKeyword", "host=localhost dbname=studio password=Geheim7", Verdict::Password},
        CheckCase{"KeyPassword", "host=db.studio sslpassword=Geheim7", Verdict::Password},
        CheckCase{"PlainWord", "studio", Verdict::Unparsed},
        CheckCase{"UnknownKeyword", "host=db.studio colour=blue", Verdict::Unparsed},
        CheckCase{"UnclosedQuote", "host='db.studio dbname=studio", Verdict::Unparsed},
        CheckCase{"UnknownUriSetting", "postgresql://db.studio/studio?colour=blue", Verdict::Unparsed},
        CheckCase{"Empty", "", Verdict::Empty}, CheckCase{"Blanks", "   ", Verdict::Empty}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

using Parameters = std::vector<ServerChoice::Parameter>;

QByteArray ApplicationName() {
    return "lumestra " + QSysInfo::machineHostName().toUtf8() + ":" +
           QByteArray::number(QCoreApplication::applicationPid());
}

TEST(ServerParameters, PutTheDefaultsFirstThenTheTextThenTheDesksOwn) {
    const UserFolders folders;
    struct Case {
        QString text;
        bool verifyServer;
        QByteArray textOptions;
    };
    const auto expected = [](const Case& c) {
        Parameters parameters;
        if (c.verifyServer)
            parameters.emplace_back("sslmode", "verify-full");
        parameters.emplace_back("connect_timeout", "10");
        parameters.emplace_back("dbname", c.text.toUtf8());
        parameters.emplace_back("client_encoding", "UTF8");
        parameters.emplace_back("application_name", ApplicationName());
        parameters.emplace_back("options",
                                c.textOptions + "-c lumestra.desk=" + ServerChoice::DeskId(c.text));
        return parameters;
    };
    const Case cases[] = {
        {"postgresql://db.studio/studio", true, ""},
        {"host=192.168.1.10 dbname=studio", true, ""},
        {"host=/var/run/postgresql dbname=studio", false, ""},
        {"postgresql://localhost/studio", false, ""},
        {"dbname=studio", false, ""},
        // The text's own server options stay; the desk id goes after them.
        {"dbname=studio options='-c work_mem=64MB'", false, "-c work_mem=64MB "},
        // A text libpq cannot read still gets the safe default; libpq then reports the fault.
        {"host='db.studio", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerChoice::Parameters(c.text), expected(c)) << c.text.toStdString();
}

// One desk per connection text in a process; every id is new to the server.
TEST(ServerParameters, DeskIdsAreMadeOncePerText) {
    const QByteArray first = ServerChoice::DeskId("dbname=studio");
    EXPECT_EQ(ServerChoice::DeskId("dbname=studio"), first);
    EXPECT_NE(ServerChoice::DeskId("dbname=studio user=anna"), first);
    EXPECT_FALSE(QUuid::fromString(QString::fromLatin1(first)).isNull()) << first.toStdString();
}

// What libpq makes of the parameters: a connection is started (to a documentation address that
// never answers, or a socket folder that does not exist) and its settings are read back.
std::map<QByteArray, QByteArray> SettingsLibpqUses(const QString& text) {
    const Parameters parameters = ServerChoice::Parameters(text);
    const ServerChoice::ParameterArrays arrays = ServerChoice::Arrays(parameters);
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(
        PQconnectStartParams(arrays.keywords.data(), arrays.values.data(), 1), &PQfinish);
    std::map<QByteArray, QByteArray> settings;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(connection.get()),
                                                                               &PQconninfoFree);
    for (const PQconninfoOption* option = options.get(); option && option->keyword; ++option) {
        if (option->val)
            settings[option->keyword] = option->val;
    }
    return settings;
}

TEST(ServerParameters, LibpqTakesTheDefaultsAndWhatTheTextSays) {
    const UserFolders folders;
    const ScopedEnvironment sslMode("PGSSLMODE", QByteArray("disable"));
    struct Case {
        QString text;
        std::map<QByteArray, QByteArray> expected;
    };
    const Case cases[] = {
        {"postgresql://192.0.2.1/studio",
         {{"host", "192.0.2.1"},
          {"dbname", "studio"},
          {"sslmode", "verify-full"},
          {"connect_timeout", "10"},
          {"application_name", ApplicationName()}}},
        // The desk's name and encoding are the program's, whatever the text says.
        {"host=192.0.2.1 dbname=studio sslmode=verify-ca connect_timeout=3 application_name=front "
         "client_encoding=GBK",
         {{"sslmode", "verify-ca"},
          {"connect_timeout", "3"},
          {"application_name", ApplicationName()},
          {"client_encoding", "UTF8"}}},
        {"host=/nonexistent-lumestra-socket dbname=studio", {{"sslmode", "disable"}, {"dbname", "studio"}}},
    };
    for (const Case& c : cases) {
        const std::map<QByteArray, QByteArray> settings = SettingsLibpqUses(c.text);
        for (const auto& [keyword, value] : c.expected)
            EXPECT_EQ(settings.count(keyword) ? settings.at(keyword) : "(none)", value)
                << c.text.toStdString() << ": " << keyword.toStdString();
    }
}

class ServerSettings : public ::testing::Test {
  protected:
    QString Folder() const { return folders.Path("config/lumestra"); }
    UserFolders folders;
};

TEST_F(ServerSettings, SavedTextIsTheChoiceUntilCleared) {
    EXPECT_EQ(ServerChoice::SettingsFilePath(), folders.Path("config/lumestra/server.conf"));
    EXPECT_EQ(ServerChoice::ConnectionText(), "");
    ASSERT_TRUE(ServerChoice::Save("postgresql://db.studio/studio"));
    EXPECT_EQ(ServerChoice::ConnectionText(), "postgresql://db.studio/studio");
    EXPECT_FALSE(ServerChoice::ChosenByEnvironment());
    EXPECT_EQ(PermissionsOf(ServerChoice::SettingsFilePath()), kUserOnly);
    EXPECT_EQ(PermissionsOf(Folder()), kFolderUserOnly);
    EXPECT_TRUE(ReadAll(ServerChoice::SettingsFilePath()).contains("db.studio"));

    ASSERT_TRUE(ServerChoice::Save("host=db2.studio dbname='my studio'"));
    EXPECT_EQ(ServerChoice::ConnectionText(), "host=db2.studio dbname='my studio'");
    ASSERT_TRUE(ServerChoice::Clear());
    EXPECT_EQ(ServerChoice::ConnectionText(), "");
    EXPECT_TRUE(ServerChoice::Clear());
}

TEST_F(ServerSettings, ClearWithoutAFileMakesNone) {
    EXPECT_TRUE(ServerChoice::Clear());
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(ServerSettings, FileAndFolderOthersCouldReadBecomePrivate) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(
        QFile::setPermissions(Folder(), kFolderUserOnly | QFileDevice::ReadOther | QFileDevice::ExeOther));
    WriteFile(ServerChoice::SettingsFilePath(), "[server]\nurl=dbname=old\n");
    ASSERT_TRUE(QFile::setPermissions(ServerChoice::SettingsFilePath(),
                                      kUserOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(ServerChoice::ConnectionText(), "dbname=old");
    ASSERT_TRUE(ServerChoice::Save("dbname=new"));
    EXPECT_EQ(PermissionsOf(ServerChoice::SettingsFilePath()), kUserOnly);
    EXPECT_EQ(PermissionsOf(Folder()), kFolderUserOnly);
}

TEST_F(ServerSettings, TheEnvironmentWinsOverTheFile) {
    ASSERT_TRUE(ServerChoice::Save("postgresql://file.studio/studio"));
    {
        const ScopedEnvironment url(ServerChoice::kUrlVariable, QByteArray("postgresql://env.studio/studio"));
        EXPECT_TRUE(ServerChoice::ChosenByEnvironment());
        EXPECT_EQ(ServerChoice::ConnectionText(), "postgresql://env.studio/studio");
    }
    const ScopedEnvironment empty(ServerChoice::kUrlVariable, QByteArray());
    EXPECT_FALSE(ServerChoice::ChosenByEnvironment());
    EXPECT_EQ(ServerChoice::ConnectionText(), "postgresql://file.studio/studio");
}

TEST_F(ServerSettings, ATextThatFailsTheCheckIsNeverWritten) {
    ASSERT_TRUE(ServerChoice::Save("postgresql://db.studio/studio"));
    for (const QString text :
         {"postgresql://anna:Geheim7@db.studio/studio", "host=db.studio sslmode=disable", "x"}) {
        EXPECT_FALSE(ServerChoice::Save(text)) << text.toStdString();
        EXPECT_EQ(ServerChoice::ConnectionText(), "postgresql://db.studio/studio");
    }
    EXPECT_FALSE(ReadAll(ServerChoice::SettingsFilePath()).contains(kSecret.toUtf8()));
}

TEST_F(ServerSettings, AnUnwritableFolderIsReported) {
    WriteFile(folders.Path("config"), "a file where the folder belongs");
    EXPECT_FALSE(ServerChoice::Save("dbname=studio"));
}

struct PassCase {
    const char* name;
    QByteArray before;
    PgPassFile::Entry entry;
    QString password;
    QByteArray after;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordLine : public ::testing::TestWithParam<PassCase> {};

TEST_P(PasswordLine, ReplacesTheLineOfThisServerAndPutsItFirst) {
    const PassCase& c = GetParam();
    EXPECT_EQ(PgPassFile::WithPassword(c.before, c.entry, c.password), c.after);
}

const PgPassFile::Entry kStudio{"db.studio", "5432", "studio", "anna"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordLine,
    ::testing::Values(
        PassCase{"EmptyFile", "", kStudio, "pw", "db.studio:5432:studio:anna:pw\n"},
        PassCase{"OldLineReplaced", "db.studio:5432:studio:anna:old\n", kStudio, "new",
                 "db.studio:5432:studio:anna:new\n"},
        PassCase{
            "OtherLinesKeptAfterIt",
            "# studio servers\n*:*:*:anna:wild\ndb.studio:5432:studio:anna:old\n\nother:5432:studio:anna:x",
            kStudio, "new",
            "db.studio:5432:studio:anna:new\n# studio "
            "servers\n*:*:*:anna:wild\n\nother:5432:studio:anna:x\n"},
        PassCase{"OtherPortUserOrDatabaseKept",
                 "db.studio:5433:studio:anna:a\ndb.studio:5432:shop:anna:b\ndb.studio:5432:studio:bob:c\n",
                 kStudio, "new",
                 "db.studio:5432:studio:anna:new\ndb.studio:5433:studio:anna:a\ndb.studio:5432:shop:anna:b\n"
                 "db.studio:5432:studio:bob:c\n"},
        PassCase{"ColonsAndBackslashesEscaped",
                 "",
                 {"fe80::1", "5432", "a\\b", "anna"},
                 "p:w\\d",
                 "fe80\\:\\:1:5432:a\\\\b:anna:p\\:w\\\\d\n"},
        PassCase{"EscapedLineMatchesItsText",
                 "fe80\\:\\:1:5432:studio:anna:old\r\n",
                 {"fe80::1", "5432", "studio", "anna"},
                 "new",
                 "fe80\\:\\:1:5432:studio:anna:new\n"},
        PassCase{"LoneStarIsNoWildcard",
                 "",
                 {"db.studio", "5432", "*", "anna"},
                 "*",
                 "db.studio:5432:\\*:anna:\\*\n"},
        PassCase{"ChineseNames",
                 "",
                 {"db.studio", "5432", "影楼", "前台"},
                 "密码",
                 "db.studio:5432:影楼:前台:密码\n"}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

class PasswordFile : public ::testing::Test {
  protected:
    QString HomeFile() const { return folders.HomePasswordFile(); }
    UserFolders folders;
};

TEST_F(PasswordFile, GoesToThePgpassFileInTheHomeFolderForTheUserAlone) {
    ASSERT_TRUE(QDir().mkpath(folders.Home()));
    WriteFile(HomeFile(), "db.studio:5432:studio:anna:old\nother:5432:studio:anna:x\n");
    ASSERT_TRUE(
        QFile::setPermissions(HomeFile(), kUserOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(ServerChoice::SavePassword("db.studio", "5432", "studio", "anna", kSecret));
    EXPECT_EQ(ReadAll(HomeFile()), "db.studio:5432:studio:anna:Geheim7\nother:5432:studio:anna:x\n");
    EXPECT_EQ(PermissionsOf(HomeFile()), kUserOnly);
    // Written whole through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(FolderEntries(folders.Home()), QStringList{".pgpass"});
}

TEST_F(PasswordFile, PgpassfileChoosesTheFileAndItsFolderIsMadePrivate) {
    const QString chosen = folders.Path("secrets/pass");
    const ScopedEnvironment variable("PGPASSFILE", chosen.toUtf8());
    ASSERT_TRUE(ServerChoice::SavePassword("db.studio", "5432", "studio", "anna", kSecret));
    EXPECT_EQ(ReadAll(chosen), "db.studio:5432:studio:anna:Geheim7\n");
    EXPECT_EQ(PermissionsOf(chosen), kUserOnly);
    EXPECT_EQ(PermissionsOf(folders.Path("secrets")), kFolderUserOnly);
    EXPECT_FALSE(QFileInfo::exists(HomeFile()));
}

TEST_F(PasswordFile, EmptyFieldsTakeTheValuesLibpqLooksFor) {
    ASSERT_TRUE(QDir().mkpath(folders.Home()));
    const ScopedEnvironment user("PGUSER", QByteArray("desk"));
    ASSERT_TRUE(ServerChoice::SavePassword("", "", "", "", "pw"));
    EXPECT_EQ(ReadAll(HomeFile()), "localhost:5432:desk:desk:pw\n");
}

TEST_F(PasswordFile, APasswordThatCannotBeStoredLeavesTheFileAlone) {
    ASSERT_TRUE(QDir().mkpath(folders.Home()));
    WriteFile(HomeFile(), "db.studio:5432:studio:anna:old\n");
    for (const QString password : {"", "two\nlines", "carriage\rreturn"})
        EXPECT_FALSE(ServerChoice::SavePassword("db.studio", "5432", "studio", "anna", password));
    EXPECT_EQ(ReadAll(HomeFile()), "db.studio:5432:studio:anna:old\n");
}

TEST(ServerDisplay, ShowsTheSettingsWithoutSecrets) {
    const UserFolders folders;
    const std::pair<QString, QString> cases[] = {
        {"postgresql://anna:Geheim7@db.studio:5433/studio?sslmode=verify-ca",
         "host=db.studio port=5433 dbname=studio user=anna sslmode=verify-ca"},
        {"dbname=studio host=db.studio sslpassword=Geheim7 password=Geheim7", "host=db.studio dbname=studio"},
        {"host=/var/run/postgresql dbname='my studio' user='o\\'neil'",
         "host=/var/run/postgresql dbname='my studio' user='o\\'neil'"},
        {"host='db.studio", ""},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(ServerChoice::DisplayText(text), shown) << text.toStdString();
}

TEST(ServerFields, AreReadFromAndWrittenIntoTheText) {
    const UserFolders folders;
    EXPECT_EQ(ServerChoice::FieldsOf("postgresql://anna@db.studio:5433/studio"),
              (ServerChoice::Fields{"db.studio", "5433", "studio", "anna"}));
    EXPECT_EQ(ServerChoice::FieldsOf("not a text"), ServerChoice::Fields{});

    // The dialog's fields replace their settings; the text's other settings stay.
    const QString changed = ServerChoice::WithFields(
        "postgresql://anna@old.studio/studio?sslrootcert=/etc/ca.crt", {"db.studio", "5432", "影楼 2", ""});
    EXPECT_EQ(changed, "host=db.studio port=5432 dbname='影楼 2' sslrootcert=/etc/ca.crt");

    // Values with blanks, quotes and backslashes come back as they were typed.
    const ServerChoice::Fields awkward{"/run/my sockets", "", "it's", "back\\slash"};
    EXPECT_EQ(ServerChoice::FieldsOf(ServerChoice::WithFields("", awkward)), awkward);
    EXPECT_EQ(ServerChoice::Check(ServerChoice::WithFields("", awkward)), "");
}

// The server the environment names is opened, but only through a text that passes the check: a
// password in it or TLS switched off for another computer is refused before libpq is asked
// (an unreachable address would make the open wait for the connect timeout instead).
using ServerOpen = PgDatabaseTest;

TEST_F(ServerOpen, TheEngineOpensOnlyTextsThatPassTheCheck) {
    const QString good = m_db->ConnectionText();
    {
        const ScopedEnvironment url(ServerChoice::kUrlVariable, good.toUtf8());
        CAccessDb db;
        const DbErrorLog log(db);
        ASSERT_EQ(EnsureConnection(db), 1);
        ASSERT_EQ(db.OpenRecordset("SELECT TOP 1 * FROM pg_database"), 1);
        EXPECT_EQ(log.errors, QList<DbError>{});
    }
    const QString refused[] = {good + "&password=Geheim7", "host=192.0.2.1 dbname=studio sslmode=disable"};
    for (const QString& text : refused) {
        const ScopedEnvironment url(ServerChoice::kUrlVariable, text.toUtf8());
        CAccessDb db;
        const DbErrorLog log(db);
        EXPECT_EQ(EnsureConnection(db), 0) << text.toStdString();
        const DbError refusal{DbError::Kind::OpenRefused, ServerChoice::Check(text)};
        EXPECT_EQ(log.errors, QList<DbError>{refusal});
        EXPECT_FALSE(ServerChoice::Check(text).isEmpty());
    }
}

} // namespace
