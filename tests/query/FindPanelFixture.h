#pragma once

#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "query/FindPanel.h"
#include "records/RecordList.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <memory>

// The query panel on a real encrypted database (with its mirror attached, as the program runs),
// the record list it fills, and a clock that says what today is.
class FindPanelFixture : public ::testing::Test {
  protected:
    using Record = QMap<QString, QString>; // column of 列表 -> stored text

    void AddRecords(const QList<Record>& records) {
        for (const Record& record : records)
            db.AddRecord(db.DbPath(), record.keys(), record.values());
    }
    // Opens the connection and makes the panel; call after the records are in.
    void Start() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
        ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
        panel = std::make_unique<CFindPanel>(&list, &access, nullptr, [this] { return today; });
        panel->SetFillStartDelay(0);
        panel->resize(900, 122);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    template <typename T> T* Control(const char* name) const { return panel->findChild<T*>(name); }
    QLineEdit* Keyword() const { return Control<QLineEdit>("m_editKeyword"); }
    QComboBox* Field() const { return Control<QComboBox>("m_comboField"); }
    QDateEdit* From() const { return Control<QDateEdit>("m_dtFrom"); }
    QDateEdit* To() const { return Control<QDateEdit>("m_dtTo"); }
    QCheckBox* Within() const { return Control<QCheckBox>("m_chkWithin"); }
    void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    // Chooses a field, types a keyword (after clearing the edit) and clicks "查询".
    void Query(const QString& field, const QString& keyword) const {
        Field()->setCurrentIndex(Field()->findText(field));
        Keyword()->selectAll();
        QTest::keyClick(Keyword(), Qt::Key_Delete);
        Type(Keyword(), keyword);
        Click("m_buttonQuery");
    }
    void SetWithin(bool within) const {
        if (Within()->isChecked() != within)
            QTest::mouseClick(Within(), Qt::LeftButton);
    }
    // The texts of one list column, top row first.
    QStringList ListColumn(int column) const {
        QStringList texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.append(list.GetItemText(row, column));
        return texts;
    }
    QStringList SortedListColumn(int column) const {
        QStringList texts = ListColumn(column);
        texts.sort();
        return texts;
    }

    QDate today{2005, 6, 1};
    TestDatabase db;
    MessageRecorder messages;
    WindowDb access;
    CRecordList list;
    std::unique_ptr<CFindPanel> panel;
};
