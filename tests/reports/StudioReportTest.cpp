// Reports added up by the engine, on both engines: the couples of a fixture with known figures
// per month, package, receptionist, VIP and satisfaction, the year before, the dates that cannot
// be read, and a receptionist's login that may not read the amounts.
#include "reports/core/ReportSheet.h"
#include "reports/core/StudioReport.h"
#include "db/DataSourceOpen.h"
#include "support/EngineDatabase.h"
#include "support/ScopedEnvironment.h"
#include "support/ServerLogin.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using Kind = ReportLine::Kind;

// The names of the columns filled by the texts of each kCouples row, in the same order.
const QStringList kColumns = {"新郎姓名", "拍摄时间", "佳期", "套系名称", "小姐名字", "vip", "满意度", "套系金额", "前后期消费总额"};

// clang-format off
const QStringList kCouples[] = {
    {"A", "2026-01-05", "2026-5-1",   "浪漫之约", "王小姐", "VIP",    "非常好", "8800",  "1000"},
    {"B", "2026-1-20",  "2026-05-20", "浪漫之约", "李小姐", "",       "好",     "5000",  "0"},
    {"C", "2026-01-31", "2025-12-31", "经典套系", "王小姐", "非贵宾", "",       "12000", "3000"},
    {"D", "2026-03-15", "00-00-00",   "经典套系", "李小姐", "VIP",    "差",     "6000",  "500"},
    {"E", "2026-12-31", "2027-1-1",   "经典套系", "陈小姐", "",       "一般",   "0",     "0"},
    {"F", "2025-01-10", "2025-5-1",   "浪漫之约", "王小姐", "VIP",    "一般",   "7000",  "0"},
    {"G", "2025-03-01", "2025-05-02", "韩式婚纱", "王小姐", "",       "好",     "3000",  "200"},
    // Dates that name no day: counted apart.
    {"H", "2026-00-00", "2026-5-3",   "浪漫之约", "李小姐", "",       "",       "1000",  "0"},
    {"I", "-",          "2026-6-1",   "经典套系", "王小姐", "VIP",    "好",     "2000",  "0"},
    {"J", "2026-02-30", "2026-6-1",   "浪漫之约", "",       "",       "",       "500",   "0"},
    // Outside the year and the year before.
    {"K", "2024-12-31", "2024-1-1",   "经典套系", "王小姐", "VIP",    "好",     "9999",  "9999"},
    {"L", "2027-01-01", "",           "经典套系", "王小姐", "VIP",    "好",     "9999",  "9999"},
};
// clang-format on

void AddCouples(const EngineDatabase& db) {
    for (const QStringList& couple : kCouples)
        db.AddRecord(kColumns, couple);
}

// All of 2026 by year. The date column decides which date places a couple in a month, and the last
// field is amounts, which later tests turn off.
ReportRequest Year2026(Breakdown breakdown, CustomerTable::ListColumn date = CustomerTable::COL_SHOOT) {
    return {ReportPeriod::Of(PeriodUnit::Year, 2026, 1, 2026, 1), date, breakdown, true};
}

// "label part couples/before package sums/before" of a line; the part is "*" for a whole line.
QString Summary(const ReportLine& line) {
    // A line without a year before prints no slash parts, so the unreadable-date line reads 日期不详 *
    // 3 3500 rather than 3/x.
    const Figures before = line.yearBefore.value_or(Figures{});
    const QString was = line.yearBefore ? "/" : "";
    return QString("%1 %2 %3%4 %5%6")
        .arg(LineLabel(line), line.part.isEmpty() ? "*" : line.part)
        .arg(line.now.couples)
        .arg(line.yearBefore ? was + QString::number(before.couples) : "")
        .arg(line.now.packageSum)
        .arg(line.yearBefore ? was + QString::number(before.packageSum) : "");
}

class StudioReportTest : public ::testing::TestWithParam<Engine> {
  protected:
    // Skipped when the engine cannot be reached; the couples go in before the connection is
    // opened.
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        AddCouples(db);
        QString error;
        connection = OpenDataSource(db.Source(), &error);
        ASSERT_TRUE(connection) << error.toStdString();
    }

    // EXPECT rather than ASSERT, so a failed read still returns the report and the test goes on to
    // its checks.
    StudioReport Read(const ReportRequest& request) {
        StudioReport report;
        EXPECT_TRUE(report.Read(*connection, request)) << report.LastError().toStdString();
        return report;
    }

    // The lines of a kind, by their part.
    static QMap<QString, ReportLine> Parts(const StudioReport& report, Kind kind) {
        QMap<QString, ReportLine> parts;
        for (const ReportLine& line : report.Lines())
            if (line.kind == kind)
                parts.insert(line.part, line);
        return parts;
    }

    EngineDatabase db{GetParam()};
    std::unique_ptr<DbConnection> connection;
};

TEST_P(StudioReportTest, AYearByMonthAndPackageBesideTheYearBefore) {
    const StudioReport report = Read(Year2026(Breakdown::Package));
    QStringList lines;
    for (const ReportLine& line : report.Lines())
        lines.append(Summary(line));
    // Months with nobody in either year show only their whole line, while March keeps a 韩式婚纱 line
    // for G of the year before.
    const QStringList expected = {
        "2026年1月 * 3/1 25800/7000",   "2026年1月 经典套系 1/0 12000/0", "2026年1月 浪漫之约 2/1 13800/7000",
        "2026年2月 * 0/0 0/0",          "2026年3月 * 1/1 6000/3000",     "2026年3月 经典套系 1/0 6000/0",
        "2026年3月 韩式婚纱 0/1 0/3000", "2026年4月 * 0/0 0/0",          "2026年5月 * 0/0 0/0",
        "2026年6月 * 0/0 0/0",          "2026年7月 * 0/0 0/0",          "2026年8月 * 0/0 0/0",
        "2026年9月 * 0/0 0/0",          "2026年10月 * 0/0 0/0",         "2026年11月 * 0/0 0/0",
        "2026年12月 * 1/0 0/0",         "2026年12月 经典套系 1/0 0/0",   "合计 * 5/2 31800/10000",
        "合计 经典套系 3/0 18000/0",     "合计 浪漫之约 2/1 13800/7000",  "合计 韩式婚纱 0/1 0/3000",
        "日期不详 * 3 3500",            "日期不详 经典套系 1 2000",       "日期不详 浪漫之约 2 1500",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(report.Parts(), (QStringList{"经典套系", "浪漫之约", "韩式婚纱"}));
}

TEST_P(StudioReportTest, SpendingVipAndSatisfactionAreAddedUpPerMonth) {
    const StudioReport report = Read(Year2026(Breakdown::Package));
    // January spending is A's 1000 plus C's 3000. Only A counts as VIP, since C is 非贵宾 and B is
    // empty. Satisfaction counts in the order 非常好, 好, 一般, 差, 未填 give A, B and C (empty) as
    // 1,1,0,0,1.
    const ReportLine& january = report.Lines().front();
    EXPECT_EQ(january.now.spendingSum, 4000);
    EXPECT_EQ(january.now.vip, 1);
    EXPECT_EQ(january.now.satisfaction, (std::array<qint64, 5>{1, 1, 0, 0, 1}));
    // Over the year D adds 500 of spending and its 差, and E adds 一般. G's 200 is the only spending
    // of the year before.
    const ReportLine total = Parts(report, Kind::Total).first();
    EXPECT_EQ(total.now.spendingSum, 4500);
    EXPECT_EQ(total.yearBefore->spendingSum, 200);
    EXPECT_EQ(total.now.vip, 2);
    EXPECT_EQ(total.now.satisfaction, (std::array<qint64, 5>{1, 1, 1, 1, 1}));
}

TEST_P(StudioReportTest, EachBreakdownTellsTheCouplesApart) {
    // 王小姐 had A and C (20800) and, a year earlier, F and G (10000); 李小姐 had B and D (11000).
    const QMap<QString, ReportLine> receptionists = Parts(Read(Year2026(Breakdown::Receptionist)), Kind::TotalPart);
    EXPECT_EQ(receptionists.keys(), (QStringList{"李小姐", "王小姐", "陈小姐"}));
    EXPECT_EQ(Summary(receptionists["王小姐"]), "合计 王小姐 2/2 20800/10000");
    EXPECT_EQ(Summary(receptionists["李小姐"]), "合计 李小姐 2/0 11000/0");

    const StudioReport vip = Read(Year2026(Breakdown::Vip));
    EXPECT_EQ(vip.Parts(), (QStringList{"VIP", "非贵宾", "未填"}));
    QStringList vipTotals;
    for (const ReportLine& line : Parts(vip, Kind::TotalPart))
        vipTotals.append(Summary(line));
    // Built from a QMap, so in key order; 未填 holds B and E (5000) now and G a year earlier.
    EXPECT_EQ(vipTotals, (QStringList{"合计 VIP 2/1 14800/7000", "合计 未填 2/1 5000/3000", "合计 非贵宾 1/0 12000/0"}));
    // The couple with no receptionist, among those whose date cannot be read.
    EXPECT_EQ(Parts(Read(Year2026(Breakdown::Receptionist)), Kind::UnknownPart).keys(),
              (QStringList{"未填", "李小姐", "王小姐"}));

    const StudioReport satisfaction = Read(Year2026(Breakdown::Satisfaction));
    EXPECT_EQ(satisfaction.Parts(), (QStringList{"非常好", "好", "一般", "差", "未填"}));
    // 一般 is E now, with a package of 0, and F a year earlier with 7000.
    EXPECT_EQ(Summary(Parts(satisfaction, Kind::TotalPart)["一般"]), "合计 一般 1/1 0/7000");
}

TEST_P(StudioReportTest, TheWeddingDateCanPlaceTheCouplesInstead) {
    const StudioReport report = Read(Year2026(Breakdown::Package, CustomerTable::COL_WEDDING));
    QMap<QString, QString> months;
    for (const ReportLine& line : report.Lines())
        if (line.kind != Kind::MonthPart && line.kind != Kind::TotalPart && line.kind != Kind::UnknownPart)
            months.insert(LineLabel(line), Summary(line));
    EXPECT_EQ(months["2026年5月"], "2026年5月 * 3/2 14800/10000");
    EXPECT_EQ(months["2026年6月"], "2026年6月 * 2/0 2500/0");
    EXPECT_EQ(months["2026年12月"], "2026年12月 * 0/1 0/12000");
    EXPECT_EQ(months["合计"], "合计 * 5/3 17300/22000");
    // 00-00-00 and an empty text.
    EXPECT_EQ(months["日期不详"], "日期不详 * 2 15999");
}

TEST_P(StudioReportTest, AQuarterComparesWithTheSameQuarterAYearEarlier) {
    // The first quarter alone: E of December drops out, so the total falls to 4 couples, but its
    // package of 0 leaves the sum at 31800.
    const StudioReport report =
        Read({ReportPeriod::Of(PeriodUnit::Quarter, 2026, 1, 2026, 1), CustomerTable::COL_SHOOT, Breakdown::Package, true});
    QStringList months;
    for (const ReportLine& line : report.Lines())
        if (line.kind == Kind::Month || line.kind == Kind::Total)
            months.append(Summary(line));
    EXPECT_EQ(months, (QStringList{"2026年1月 * 3/1 25800/7000", "2026年2月 * 0/0 0/0", "2026年3月 * 1/1 6000/3000",
                                   "合计 * 4/2 31800/10000"}));
}

// On the file the records are added up in chunks of 编号: a record on either side of a chunk's
// edge counts once.
TEST_P(StudioReportTest, RecordsFarApartInNumberAreEachCountedOnce) {
    // Four more couples shot in July 2026 at 100 each take the total from 5 to 9 couples and from
    // 31800 to 32200.
    for (const QString id : {"10000", "10001", "20000", "30000"})
        db.AddRecord({"编号", "拍摄时间", "套系金额"}, {id, "2026-7-1", "100"});
    const ReportLine total = Parts(Read(Year2026(Breakdown::Package)), Kind::Total).first();
    EXPECT_EQ(total.now.couples, 9);
    EXPECT_EQ(total.now.packageSum, 32200);
}

TEST_P(StudioReportTest, WithoutAmountsNoAmountIsReadOrShown) {
    // Couples are still counted, but both sums read 0 and the sheet drops every amount column,
    // with each row as wide as the headers.
    ReportRequest request = Year2026(Breakdown::Package);
    request.amounts = false;
    const StudioReport report = Read(request);
    const ReportLine total = Parts(report, Kind::Total).first();
    EXPECT_EQ(total.now.couples, 5);
    EXPECT_EQ(total.now.packageSum, 0);
    EXPECT_EQ(total.now.spendingSum, 0);
    const SheetTable sheet = ReportSheet::Table(report);
    EXPECT_EQ(sheet.headers, (QStringList{"月份", "套系名称", "对数", "去年同期对数", "对数变化", "VIP占比", "非常好", "好",
                                          "一般", "差", "未填"}));
    for (const SheetRow& row : sheet.rows)
        EXPECT_EQ(row.size(), size_t(sheet.headers.size()));
}

INSTANTIATE_TEST_SUITE_P(Engines, StudioReportTest, ::testing::Values(Engine::File, Engine::Server), EngineTestName);

// The same records give the same table on both engines, for every breakdown and date.
TEST(StudioReportEngines, BothEnginesGiveTheSameTable) {
    // Only the server's availability is checked before the test goes on.
    EngineDatabase file(Engine::File);
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    AddCouples(file);
    AddCouples(server);
    QString error;
    const std::unique_ptr<DbConnection> onFile = OpenDataSource(file.Source(), &error);
    const std::unique_ptr<DbConnection> onServer = OpenDataSource(server.Source(), &error);
    ASSERT_TRUE(onFile && onServer) << error.toStdString();
    // 4 breakdowns times 2 date columns give 8 pairs of tables, each read afresh on both engines.
    for (const Breakdown breakdown : {Breakdown::Package, Breakdown::Receptionist, Breakdown::Vip, Breakdown::Satisfaction})
        for (const CustomerTable::ListColumn date : {CustomerTable::COL_SHOOT, CustomerTable::COL_WEDDING}) {
            StudioReport fromFile;
            StudioReport fromServer;
            ASSERT_TRUE(fromFile.Read(*onFile, Year2026(breakdown, date)));
            ASSERT_TRUE(fromServer.Read(*onServer, Year2026(breakdown, date)));
            const SheetTable a = ReportSheet::Table(fromFile);
            const SheetTable b = ReportSheet::Table(fromServer);
            EXPECT_EQ(a.headers, b.headers);
            EXPECT_EQ(a.rows, b.rows) << BreakdownCaption(breakdown).toStdString() << " " << int(date);
        }
}

// The server itself refuses a receptionist's login the amounts; the report without them is read
// all the same.
TEST(StudioReportRoles, AReceptionistsLoginGetsTheCouplesButNoAmounts) {
    EngineDatabase server(Engine::Server);
    if (!server.Unavailable().isEmpty())
        GTEST_SKIP() << server.Unavailable().toStdString();
    AddCouples(server);
    // The login has the receptionists' role, and PGPASSWORD, the PostgreSQL client's password
    // variable, is set to its password.
    const ServerLogin login(server, ServerSchema::kReceptionistsRole);
    const ScopedEnvironment password("PGPASSWORD", ServerLogin::kPassword);
    QString error;
    const std::unique_ptr<DbConnection> connection = OpenDataSource({{}, {}, login.Text()}, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    StudioReport report;
    ReportRequest request = Year2026(Breakdown::Receptionist);
    // With amounts the read fails, and the error carries the server's permission denied. The same
    // request without amounts then succeeds with the couples alone.
    EXPECT_FALSE(report.Read(*connection, request));
    EXPECT_TRUE(report.LastError().contains("permission denied")) << report.LastError().toStdString();
    request.amounts = false;
    ASSERT_TRUE(report.Read(*connection, request)) << report.LastError().toStdString();
    // Takes the first line of kind Total; it still counts the 5 couples, with a package sum of 0.
    const ReportLine& total = *std::find_if(report.Lines().begin(), report.Lines().end(),
                                            [](const ReportLine& line) { return line.kind == Kind::Total; });
    EXPECT_EQ(total.now.couples, 5);
    EXPECT_EQ(total.now.packageSum, 0);
}

} // namespace
