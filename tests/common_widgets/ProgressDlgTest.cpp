/*
 * Drives CProgressDlg through a subclass whose DoStep records the amount handed to each step and
 * can run test code. An Observer counts the dialog's timer events through an event filter and
 * records every value its progress bar takes. The parameter cases check how a total splits into
 * fixed amounts per tick, the percentages shown, and the tick count, which includes the tick after
 * the last item. Other tests check the dialog's look, its start delay, that keys and close calls
 * do not end a batch, that a tick during a running step is ignored, that a failed step stops at
 * once, and centring while the owner is hidden.
 */
#include "common/widgets/ProgressDlg.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

// A batch of m_total items whose steps are recorded and may be given extra behaviour.
class BatchDlg final : public CProgressDlg {
  public:
    // The base dialog's m_total and m_perTick are assigned in the body, after CProgressDlg is
    // built and before DoModal starts the batch.
    BatchDlg(double total, int perTick, int startDelayMs = 0) : CProgressDlg("正在处理...", startDelayMs) {
        m_total = total;
        m_perTick = perTick;
    }

    QList<int> steps;
    std::function<bool(int)> onStep;

  protected:
    // Records n on every call; without onStep the step succeeds, and a false return ends the batch
    // as failed.
    bool DoStep(int n) override {
        steps.append(n);
        return onStep ? onStep(n) : true;
    }
};

// Counts the timer messages the dialog receives and the values its progress bar takes.
class Observer : public QObject {
  public:
    explicit Observer(CProgressDlg& dialog) {
        dialog.installEventFilter(this);
        QObject::connect(Bar(dialog), &QProgressBar::valueChanged, this,
                         [this](int value) { values.append(value); });
    }
    // The bar is found by its object name, so these tests depend on the dialog naming it
    // m_progress.
    static QProgressBar* Bar(CProgressDlg& dialog) { return dialog.findChild<QProgressBar*>("m_progress"); }

    int ticks = 0;
    int lastTimerId = 0;
    QList<int> values;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            ++ticks;
            lastTimerId = static_cast<QTimerEvent*>(event)->timerId();
        }
        // Returning false passes every event on, so the dialog still handles its own timers.
        return false;
    }
};

struct BatchCase {
    const char* name;
    double total;
    int perTick;
    int startDelay;
    QList<int> steps;
    QList<int> values;
    int ticks; // timer messages, the start timer's included
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(ProgressBatch, HandlesFixedAmountsPerTickAndEndsOneTickAfterTheLastItem) {
    const BatchCase& c = GetParam();
    BatchDlg dialog(c.total, c.perTick, c.startDelay);
    Observer observer(dialog);

    dialog.DoModal();

    EXPECT_EQ(dialog.steps, c.steps);
    EXPECT_EQ(observer.values, c.values);
    EXPECT_EQ(observer.ticks, c.ticks);
    // The bar ends on the last value it took, or stays at 0 when no item ran.
    EXPECT_EQ(Observer::Bar(dialog)->value(), c.values.isEmpty() ? 0 : c.values.last());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Failed());
    // A batch that ran to its end hides the dialog, is not failed, and leaves the result Rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, ProgressBatch,
    ::testing::Values(BatchCase{"Empty", 0, 5, 0, {}, {}, 1},
                      BatchCase{"OneFullTick", 10, 10, 0, {10}, {100}, 2},
                      BatchCase{"TwelveByFive", 12, 5, 0, {5, 5, 2}, {41, 83, 100}, 4},
                      BatchCase{"TwentyFiveByTen", 25, 10, 0, {10, 10, 5}, {40, 80, 100}, 4},
                      BatchCase{"TwelveByFiveAfterADelay", 12, 5, 20, {5, 5, 2}, {41, 83, 100}, 5},
                      BatchCase{"EmptyAfterADelay", 0, 10, 20, {}, {}, 2}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST(ProgressDlg, IsABorderlessModalPopupWithCaptionAndBar) {
    BatchDlg dialog(0, 5);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    auto* caption = dialog.findChild<QLabel*>("m_staticText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "正在处理...");
    // SetCaption changes the same label that the constructor filled.
    dialog.SetCaption("正在删除记录...");
    EXPECT_EQ(caption->text(), "正在删除记录...");
    QProgressBar* bar = Observer::Bar(dialog);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
}

TEST(ProgressDlg, WaitsItsStartDelayWithTheWindowShown) {
    BatchDlg dialog(3, 5, 30);
    QElapsedTimer clock;
    qint64 firstStepAfter = -1;
    bool shownAtFirstStep = false;
    // Records, at the first step, how long the dialog waited and whether it was already visible.
    dialog.onStep = [&](int) {
        firstStepAfter = clock.elapsed();
        shownAtFirstStep = dialog.isVisible();
        return true;
    };
    clock.start();
    dialog.DoModal();
    // The first step comes no sooner than the 30 ms delay; all 3 items fit in a single step of 5.
    EXPECT_GE(firstStepAfter, 30);
    EXPECT_TRUE(shownAtFirstStep);
    EXPECT_EQ(dialog.steps, QList<int>{3});
}

TEST(ProgressDlg, EnterEscAndCloseDoNotEndTheBatch) {
    BatchDlg dialog(12, 5);
    bool stillShown = false;
    dialog.onStep = [&](int) {
        // Only during the first step, while the batch still runs, are the dialog's usual ways of
        // ending tried.
        if (dialog.steps.size() == 1) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            QTest::keyClick(&dialog, Qt::Key_Enter);
            dialog.close();
            dialog.accept();
            dialog.reject();
            stillShown = dialog.isVisible();
        }
        return true;
    };
    dialog.DoModal();
    EXPECT_TRUE(stillShown);
    // All three steps still run, so none of those calls ended the batch.
    EXPECT_EQ(dialog.steps, (QList<int>{5, 5, 2}));
}

// A step that runs a nested event loop (as a message box does) must not be entered again by
// a tick that arrives meanwhile.
TEST(ProgressDlg, TicksDuringAStepAreIgnored) {
    BatchDlg dialog(12, 5);
    Observer observer(dialog);
    int depth = 0;
    int deepest = 0;
    dialog.onStep = [&](int) {
        // depth counts the steps running at once; deepest stays 1 only if no tick enters DoStep
        // again.
        deepest = std::max(deepest, ++depth);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        if (depth == 1) {
            // A timer event carrying the id of the dialog's last tick is sent directly while this
            // step is still running.
            QTimerEvent tick(observer.lastTimerId);
            QCoreApplication::sendEvent(&dialog, &tick);
        }
        --depth;
        return true;
    };
    dialog.DoModal();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(dialog.steps, (QList<int>{5, 5, 2}));
    // The values are unchanged, so the extra tick neither ran a step nor moved the bar.
    EXPECT_EQ(observer.values, (QList<int>{41, 83, 100}));
}

TEST(ProgressDlg, AFailedStepStopsTheBatchAtOnce) {
    BatchDlg dialog(25, 10);
    Observer observer(dialog);
    // The first step succeeds and the second returns false.
    dialog.onStep = [&](int) { return dialog.steps.size() < 2; };
    dialog.DoModal();
    EXPECT_TRUE(dialog.Failed());
    EXPECT_EQ(dialog.steps, (QList<int>{10, 10}));
    // Only the first step's 10/25 = 40 reaches the bar, and the batch stops on the second tick
    // without a further one.
    EXPECT_EQ(observer.values, QList<int>{40});
    EXPECT_EQ(observer.ticks, 2);
    EXPECT_FALSE(dialog.isVisible());
}

// The copy dialog of the start-up mirror refresh runs before the main window, its owner, shows.
TEST(ProgressDlg, StandsCentredOnTheScreenWhileItsOwnerIsNotShown) {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    BatchDlg dialog(3, 1, 100);
    // Gives the dialog the owner as parent while keeping its own window flags, so it stays a
    // frameless popup.
    dialog.setParent(&owner, dialog.windowFlags());
    QPoint centre;
    dialog.onStep = [&](int) {
        centre = dialog.geometry().center();
        return true;
    };
    dialog.DoModal();
    // The owner is never shown, and the dialog must still stand within 6 pixels of the screen's
    // centre during its steps.
    EXPECT_LE((centre - QGuiApplication::primaryScreen()->geometry().center()).manhattanLength(), 6);
}

} // namespace
