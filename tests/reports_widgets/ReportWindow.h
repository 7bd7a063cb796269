#pragma once

// The report window on a real customer database holding a few couples of known dates, packages
// and amounts, with helpers that drive its controls by keys and read what it shows.

#include "common/core/BackgroundJobs.h"
#include "reports/widgets/ReportDlg.h"
#include "support/EngineDatabase.h"
#include "support/MessageRecorder.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

// A read of the window ends within this; a wait that long means it never will.
inline constexpr int kReadWaitMs = 60000;

// Whether `spy` saw its signal, at once or within kReadWaitMs.
inline bool Seen(QSignalSpy& spy) {
    return !spy.isEmpty() || spy.wait(kReadWaitMs);
}

// Holds the background thread with a job of its own until freed, as a long backup would.
class HeldBackground {
  public:
    HeldBackground() : m_job(BackgroundJobs::Run([this] { m_free.tryAcquire(1, kReadWaitMs); })) {}
    ~HeldBackground() {
        Free();
        m_job.waitForFinished();
    }
    void Free() {
        if (!m_freed)
            m_free.release();
        m_freed = true;
    }

  private:
    QSemaphore m_free;
    bool m_freed = false;
    QFuture<void> m_job;
};

// The couples of 2026 (one of them without a readable date) and one of March 2025. Shot by
// 拍摄时间; their 佳期 fall elsewhere.
inline void AddCouples(const EngineDatabase& db) {
    const QStringList names = {"新郎姓名", "拍摄时间", "佳期",  "套系名称", "套系金额",
                               "前后期消费总额", "小姐名字", "vip", "满意度"};
    db.AddRecord(names, {"李明", "2026-03-05", "2026-10-01", "A套系", "5000", "8000", "小王", "VIP", "非常好"});
    db.AddRecord(names, {"张伟", "2026-03-20", "2026-10-02", "B套系", "3000", "3500", "小李", "", "好"});
    db.AddRecord(names, {"王强", "2026-07-01", "2026-10-03", "A套系", "5000", "6000", "小王", "VIP", "好"});
    db.AddRecord(names, {"赵六", "2025-03-10", "2025-05-01", "A套系", "4000", "4000", "小王", "", ""});
    db.AddRecord(names, {"孙七", "2026-00-00", "2026-00-00", "B套系", "2000", "2000", "小李", "", "差"});
}

class ReportWindowTest : public ::testing::Test {
  protected:
    explicit ReportWindowTest(Engine engine = Engine::File) : db(engine) {}

    void TearDown() override {
        dialog.reset();
        // Nothing the window started outlives the test.
        BackgroundJobs::Run([] {}).waitForFinished();
    }

    // Opens the window as of 17 December 2026 and waits for its first report.
    void Open(Role role = Role::Owner) {
        dialog = std::make_unique<ReportDlg>(db.Source(), role, nullptr, QDate(2026, 12, 17));
        QSignalSpy read(dialog.get(), &ReportDlg::ReadEnded);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_TRUE(Seen(read));
    }

    // Runs `change` and waits until the report it asked for is shown.
    void ReadAfter(const std::function<void()>& change) {
        QSignalSpy read(dialog.get(), &ReportDlg::ReadEnded);
        change();
        ASSERT_TRUE(Seen(read));
    }

    template <typename T> T* Control(const char* name) const {
        T* control = dialog->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Moves a combo box to the item `text` by arrow keys, as a user would.
    static void Choose(QComboBox* combo, const QString& text) {
        const int wanted = combo->findText(text);
        ASSERT_GE(wanted, 0) << text.toStdString();
        combo->setFocus();
        while (combo->currentIndex() != wanted)
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
    void ChooseAndRead(const char* combo, const QString& text) {
        ReadAfter([&] { Choose(Control<QComboBox>(combo), text); });
    }
    void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    const QAbstractItemModel& Table() const { return *Control<QTableView>("m_table")->model(); }
    QStringList Headers() const {
        QStringList headers;
        for (int column = 0; column < Table().columnCount(); ++column)
            headers << Table().headerData(column, Qt::Horizontal).toString();
        return headers;
    }
    QString Text(int row, int column) const { return Table().index(row, column).data().toString(); }
    // Each line of the table as its cells' texts joined by '|'.
    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < Table().rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Table().columnCount(); ++column)
                cells << Text(row, column);
            lines << cells.join('|');
        }
        return lines;
    }
    // The first line whose first two cells are `label` and `part` (without its indent); the whole
    // month's or period's line is its part "全部".
    int Row(const QString& label, const QString& part = "全部") const {
        for (int row = 0; row < Table().rowCount(); ++row)
            if (Text(row, 0) == label && Text(row, 1).trimmed() == part)
                return row;
        return -1;
    }
    // The cell of that line under the first header `header`.
    QString Cell(const QString& label, const QString& part, const QString& header) const {
        const int row = Row(label, part);
        const int column = int(Headers().indexOf(header));
        EXPECT_GE(row, 0) << label.toStdString() << " " << part.toStdString();
        EXPECT_GE(column, 0) << header.toStdString();
        return row < 0 || column < 0 ? QString() : Text(row, column);
    }

    EngineDatabase db;
    MessageRecorder messages;
    std::unique_ptr<ReportDlg> dialog;
};
