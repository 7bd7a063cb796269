// The report window on real data: what its table and charts show, how its controls choose the
// report, what a receptionist sees, and that reading never holds the window.

#include "reports/widgets/ReportDlg.h"
#include "support/EngineDatabase.h"
#include "support/ModalHelper.h"
#include "ReportWindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSpinBox>
#include <QTimer>

namespace {

QList<double> Values(const QBarSet* set) {
    QList<double> values;
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    return values;
}

// The twelve months of 2026 with `march` and `july` in their places.
QList<double> Months(double march, double july) {
    QList<double> months(12, 0.0);
    months[2] = march;
    months[6] = july;
    return months;
}

class ReportDlgTest : public ReportWindowTest {
  protected:
    explicit ReportDlgTest(Engine engine = Engine::File) : ReportWindowTest(engine) {}
    void SetUp() override {
        if (!db.Unavailable().isEmpty())
            GTEST_SKIP() << db.Unavailable().toStdString();
        AddCouples(db);
    }

    QChart* Chart(const char* view) const { return Control<QChartView>(view)->chart(); }
    QBarSeries* Bars() const { return qobject_cast<QBarSeries*>(Chart("m_barChart")->series().value(0)); }
    // "label=value" of each slice of the pie.
    QStringList Slices() const {
        QStringList slices;
        auto* pie = qobject_cast<QPieSeries*>(Chart("m_pieChart")->series().value(0));
        for (const QPieSlice* slice : pie->slices())
            slices << QString("%1=%2").arg(slice->label()).arg(slice->value());
        return slices;
    }
    QStringList Items(const char* combo) const {
        QStringList items;
        for (int i = 0; i < Control<QComboBox>(combo)->count(); ++i)
            items << Control<QComboBox>(combo)->itemText(i);
        return items;
    }
    QString Status() const { return Control<QLabel>("m_status")->text(); }
};

// The same report read from either engine.
class ReportEnginesTest : public ReportDlgTest, public ::testing::WithParamInterface<Engine> {
  protected:
    ReportEnginesTest() : ReportDlgTest(GetParam()) {}
};

TEST_P(ReportEnginesTest, ShowsTheYearByMonthWithItsPackagesAndTheYearBefore) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "统计报表");
    EXPECT_EQ(Status(), "");
    for (int month = 1; month <= 12; ++month)
        EXPECT_GE(Row(QString("2026年%1月").arg(month)), 0) << month;
    EXPECT_EQ(Cell("2026年3月", "全部", "对数"), "2");
    EXPECT_EQ(Cell("2026年3月", "全部", "套系金额"), "8,000");
    EXPECT_EQ(Cell("2026年3月", "全部", "前后期消费总额"), "11,500");
    EXPECT_EQ(Cell("2026年7月", "全部", "对数"), "1");
    EXPECT_EQ(Cell("合计", "全部", "对数"), "3");
    EXPECT_EQ(Cell("合计", "全部", "套系金额"), "13,000");
    EXPECT_EQ(Cell("合计", "A套系", "对数"), "2");
    EXPECT_EQ(Cell("合计", "A套系", "套系金额"), "10,000");
    EXPECT_EQ(Cell("合计", "B套系", "前后期消费总额"), "3,500");
    EXPECT_EQ(Cell("日期不详", "全部", "对数"), "1");
    EXPECT_EQ(Cell("日期不详", "B套系", "套系金额"), "2,000");

    // The year before's couples in their month and in the bars beside this year's.
    ASSERT_NE(Bars(), nullptr);
    ASSERT_EQ(Bars()->count(), 2);
    EXPECT_EQ(Bars()->barSets()[0]->label(), "2026年");
    EXPECT_EQ(Values(Bars()->barSets()[0]), Months(2, 1));
    EXPECT_EQ(Bars()->barSets()[1]->label(), "去年同期");
    EXPECT_EQ(Values(Bars()->barSets()[1]), Months(1, 0));
    EXPECT_EQ(Slices(), (QStringList{"A套系=2", "B套系=1"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportEnginesTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineTestName);

// The months and the total stand out in bold, their parts indented under them, the numbers to the
// right; the couples of unknown dates come after a gap below the total.
TEST_F(ReportDlgTest, MonthsAndTotalInBoldPartsIndentedUnknownDatesApart) {
    Open();
    const int march = Row("2026年3月");
    const int total = Row("合计");
    const int unknown = Row("日期不详");
    ASSERT_GE(march, 0);
    ASSERT_GT(total, march);
    ASSERT_GT(unknown, total);
    const auto bold = [this](int row) { return Table().index(row, 0).data(Qt::FontRole).value<QFont>().bold(); };
    EXPECT_TRUE(bold(march));
    EXPECT_TRUE(bold(total));
    EXPECT_TRUE(bold(unknown));
    const int part = Row("合计", "A套系");
    ASSERT_EQ(part, total + 1);
    EXPECT_FALSE(bold(part));
    EXPECT_TRUE(Text(part, 1).startsWith("  "));
    EXPECT_EQ(Text(part, 1).trimmed(), "A套系");
    const int couples = int(Headers().indexOf("对数"));
    EXPECT_EQ(Table().index(march, couples).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(Lines()[unknown - 1].remove('|'), "") << "a gap before the unknown dates";
}

// Each breakdown parts the whole period its own way.
TEST_F(ReportDlgTest, TheBreakdownControlPartsTheReportAnew) {
    Open();
    const struct {
        QString breakdown;
        QStringList slices;
    } cases[] = {
        {"接待小姐", {"小王=2", "小李=1"}},
        {"VIP", {"VIP=2", "未填=1"}},
        {"满意度", {"非常好=1", "好=2"}},
        {"套系名称", {"A套系=2", "B套系=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakdown.toStdString());
        ChooseAndRead("m_comboBreakdown", c.breakdown);
        EXPECT_EQ(dialog->Report()->Request().breakdown == Breakdown::Package, c.breakdown == "套系名称");
        EXPECT_EQ(Headers().value(1), c.breakdown);
        EXPECT_EQ(Slices(), c.slices);
        for (const QString& slice : c.slices)
            EXPECT_GE(Row("合计", slice.section('=', 0, 0)), 0) << slice.toStdString();
    }
}

TEST_F(ReportDlgTest, ThePeriodAndTheDateFieldChooseTheMonths) {
    Open();
    EXPECT_FALSE(Control<QComboBox>("m_comboFromPart")->isVisible()) << "a year has no parts";
    ChooseAndRead("m_comboUnit", "季度");
    EXPECT_TRUE(Control<QComboBox>("m_comboFromPart")->isVisible());
    EXPECT_EQ(Items("m_comboToPart"), (QStringList{"第1季度", "第2季度", "第3季度", "第4季度"}));
    ChooseAndRead("m_comboToPart", "第1季度");
    EXPECT_EQ(Row("2026年4月"), -1);
    EXPECT_EQ(Cell("2026年3月", "全部", "对数"), "2");
    EXPECT_EQ(Cell("合计", "全部", "对数"), "2");
    EXPECT_EQ(Values(Bars()->barSets()[0]), (QList<double>{0, 0, 2}));

    // By 佳期 the first quarter is empty and October holds all three.
    ChooseAndRead("m_comboDate", "佳期");
    EXPECT_EQ(Cell("合计", "全部", "对数"), "0");
    ChooseAndRead("m_comboToPart", "第4季度");
    EXPECT_EQ(Cell("2026年10月", "全部", "对数"), "3");

    // From a year back, by the arrow key: 2025 and 2026, March 2025's couple in its 佳期's May.
    ChooseAndRead("m_comboUnit", "年");
    ReadAfter([&] {
        Control<QSpinBox>("m_spinFromYear")->setFocus();
        QTest::keyClick(Control<QSpinBox>("m_spinFromYear"), Qt::Key_Down);
    });
    EXPECT_GE(Row("2025年1月"), 0);
    EXPECT_EQ(Cell("2025年5月", "全部", "对数"), "1");
    EXPECT_EQ(Cell("合计", "全部", "对数"), "4");
}

TEST_F(ReportDlgTest, TheChartsShowTheAmountChosen) {
    Open();
    EXPECT_EQ(Items("m_comboValue"), (QStringList{"对数", "套系金额", "前后期消费总额"}));
    Choose(Control<QComboBox>("m_comboValue"), "套系金额");
    EXPECT_EQ(Values(Bars()->barSets()[0]), Months(8000, 5000));
    EXPECT_EQ(Values(Bars()->barSets()[1]), Months(4000, 0));
    EXPECT_EQ(Slices(), (QStringList{"A套系=10000", "B套系=3000"}));
    Choose(Control<QComboBox>("m_comboValue"), "前后期消费总额");
    EXPECT_EQ(Values(Bars()->barSets()[0]), Months(11500, 6000));
    EXPECT_EQ(Slices(), (QStringList{"A套系=14000", "B套系=3500"}));
}

// A receptionist's window reads no amounts, shows none and offers no export; it prints.
TEST_F(ReportDlgTest, AReceptionistSeesNoAmountsAndExportsNothing) {
    Open(Role::Receptionist);
    EXPECT_FALSE(dialog->Report()->Request().amounts);
    EXPECT_TRUE(Headers().contains("对数"));
    for (const QString& header : Headers())
        EXPECT_FALSE(header.contains("金额") || header.contains("消费")) << header.toStdString();
    EXPECT_EQ(Items("m_comboValue"), QStringList{"对数"});
    EXPECT_EQ(dialog->findChild<QPushButton*>("m_buttonExport"), nullptr);
    for (const char* button : {"m_buttonPrint", "m_buttonPdf", "m_buttonPicture"})
        EXPECT_TRUE(Control<QPushButton>(button)->isVisible() && Control<QPushButton>(button)->isEnabled()) << button;
}

TEST_F(ReportDlgTest, AManagerExportsAndSeesAmounts) {
    Open(Role::Manager);
    EXPECT_TRUE(Headers().contains("套系金额"));
    EXPECT_TRUE(Control<QPushButton>("m_buttonExport")->isVisible());
}

// While the background thread is busy the window keeps running: its timers tick and it says it
// is reading; the report comes once the thread is free.
TEST_F(ReportDlgTest, TheWindowRunsOnWhileTheReportIsRead) {
    Open();
    HeldBackground held;
    Click("m_buttonRefresh");
    EXPECT_EQ(Status(), "正在统计...");
    EXPECT_FALSE(Control<QPushButton>("m_buttonPdf")->isEnabled());
    QTimer ticking;
    QSignalSpy ticks(&ticking, &QTimer::timeout);
    ticking.start(10);
    ASSERT_TRUE(ticks.wait(kReadWaitMs));
    ASSERT_TRUE(ticks.wait(kReadWaitMs));
    EXPECT_EQ(Status(), "正在统计...");
    ReadAfter([&] { held.Free(); });
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Control<QPushButton>("m_buttonPdf")->isEnabled());
}

// Only the last request is shown: the one it replaced reports nothing when it ends.
TEST_F(ReportDlgTest, ANewerRequestDropsTheOlderOnesResult) {
    Open();
    HeldBackground held;
    QSignalSpy read(dialog.get(), &ReportDlg::ReadEnded);
    Choose(Control<QComboBox>("m_comboBreakdown"), "接待小姐");
    Choose(Control<QComboBox>("m_comboBreakdown"), "满意度");
    held.Free();
    ASSERT_TRUE(Seen(read));
    BackgroundJobs::Run([] {}).waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(read.size(), 1);
    EXPECT_EQ(dialog->Report()->Request().breakdown, Breakdown::Satisfaction);
    EXPECT_EQ(Headers().value(1), "满意度");
}

TEST_F(ReportDlgTest, ClosingTheWindowDuringARead) {
    Open();
    HeldBackground held;
    Click("m_buttonRefresh");
    dialog->close();
    dialog.reset();
    held.Free();
    BackgroundJobs::Run([] {}).waitForFinished();
    QCoreApplication::processEvents();
}

// A read that fails says why in the window and leaves nothing of another request shown.
TEST_F(ReportDlgTest, AReadThatFailsSaysWhyInTheWindow) {
    QTemporaryDir elsewhere;
    dialog = std::make_unique<ReportDlg>(DataSource{elsewhere.filePath("无/mydbo.mdb"), "x", {}}, Role::Owner,
                                         nullptr, QDate(2026, 12, 17));
    QSignalSpy read(dialog.get(), &ReportDlg::ReadEnded);
    dialog->show();
    ASSERT_TRUE(Seen(read));
    EXPECT_TRUE(Status().startsWith("统计没有完成：")) << Status().toStdString();
    EXPECT_GT(Status().size(), QString("统计没有完成：").size());
    EXPECT_EQ(dialog->Report(), nullptr);
    EXPECT_EQ(Table().rowCount(), 0);
    EXPECT_FALSE(Control<QPushButton>("m_buttonPdf")->isEnabled());
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
