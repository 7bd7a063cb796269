#pragma once

// The record editor under test: the panel with the record list above it in a dialog (as in the
// main window), on a real encrypted database with its mirror attached, and the helpers its
// tests share.

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "records/ListFillDlg.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "records/StoredForms.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include "support/Typing.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

inline const QString kIdQuery = "SELECT * FROM 列表 WHERE 编号 = ?";

// The 24 data controls of the editor, in tab order (the two hidden edits first and in place).
inline const char* const kDataControls[] = {
    "m_editRecordId",  "m_editGroomName",      "m_editBrideName",     "m_editPhone",
    "m_editAddress",   "m_editWeddingYear",    "m_editWeddingMonth",  "m_editWeddingDay",
    "m_editShootYear", "m_editShootMonth",     "m_editShootDay",      "m_comboReceptionist",
    "m_editBirthYear", "m_editBirthMonth",     "m_editBirthDay",      "m_editPackagePrice",
    "m_comboPackage",  "m_editPackageContent", "m_editTotalSpending", "m_comboVip",
    "m_editApptYear",  "m_editApptMonth",      "m_editApptDay",       "m_comboSatisfaction"};

// The edits a user can type into, in tab order.
inline const char* const kVisibleEdits[] = {
    "m_editGroomName",    "m_editBrideName",      "m_editPhone",         "m_editAddress",
    "m_editWeddingYear",  "m_editWeddingMonth",   "m_editWeddingDay",    "m_editShootYear",
    "m_editShootMonth",   "m_editShootDay",       "m_editBirthMonth",    "m_editBirthDay",
    "m_editPackagePrice", "m_editPackageContent", "m_editTotalSpending", "m_editApptYear",
    "m_editApptMonth",    "m_editApptDay"};

// A record as the editor stores it, in the order of the fifteen stored columns.
inline const QStringList kSample = {"张三",      "李四",   "13800138000", "北京路1号", "2005-10-7",
                                    "2006-3-15", "王小姐", "3-15",        "2999",      "经典套系",
                                    "相册两本",  "12000",  "VIP",         "2006-1-2",  "好"};

// A record whose texts are all empty, which the editor itself never stores.
inline const QStringList kBlank = QStringList(15, QString());

inline QStringList With(QStringList values, const QString& column, const QString& value) {
    values[CustomerTable::StoredColumnNames().indexOf(column)] = value;
    return values;
}

inline void ClearByKeys(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
}

inline QString TextOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return qobject_cast<QPlainTextEdit*>(widget)->toPlainText();
}

inline Message EngineError() {
    return {"数据库操作失败!", ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

// The sixteen texts of a list row.
inline QStringList RowTexts(const CRecordList& list, int row) {
    QStringList texts;
    for (int c = 0; c < CustomerTable::COLUMN_COUNT; ++c)
        texts.append(list.GetItemText(row, c));
    return texts;
}

// The editor on `access` under its list in `window` (as in the main window), the list filled from
// 列表 (the highest 编号 at the top), the window shown and active, the list focused.
inline void ShowEditorUnderList(CAccessDb& access, QDialog& window, CRecordList*& list,
                                CRecordPanel*& panel) {
    list = new CRecordList(&window);
    panel = new CRecordPanel(list, &access, &window);
    ASSERT_EQ(access.OpenRecordset("SELECT * FROM 列表 ORDER BY 编号"), 1);
    for (int row = access.GetRecordCount(); row > 0; --row, access.MoveNext()) {
        QStringList texts;
        ASSERT_TRUE(ReadListTexts(access, texts));
        list->InsertTopItem(texts);
    }
    list->setGeometry(0, 0, 900, 150);
    panel->move(0, 160);
    window.resize(panel->width() + 20, 170 + panel->height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
}

// The record editor with the record list above it in a dialog (as in the main window), on a real
// encrypted database with its mirror attached.
class RecordPanelTest : public ::testing::Test {
  protected:
    QString AddRecord(const QStringList& values) {
        return db.AddRecord(db.DbPath(), CustomerTable::StoredColumnNames(), values);
    }

    // Copies the database to the mirror, opens both, fills the list from 列表 (the highest
    // 编号 at the top) and shows the window.
    void Start() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
        ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
        ShowEditorUnderList(access, window, list, panel);
    }

    template <typename T> T* Child(const char* name) {
        T* child = panel->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(name); }
    QComboBox* Combo(const char* name) { return Child<QComboBox>(name); }
    QPlainTextEdit* Content() { return Child<QPlainTextEdit>("m_editPackageContent"); }
    QCheckBox* AllowBox() { return Child<QCheckBox>("m_checkAllowEdit"); }
    QPushButton* InsertButton() { return Child<QPushButton>("m_buttonInsert"); }

    // A click on a row, as the main window passes it on.
    void ShowRow(int row) {
        list->SelectOnly(row);
        panel->ShowSelectedRecord();
    }
    void TickAllowEdit() { QTest::mouseClick(AllowBox(), Qt::LeftButton); }
    // One record in the list, shown in the panel with "允许修改" ticked; returns its 编号.
    QString EditRecord(const QStringList& values) {
        const QString id = AddRecord(values);
        Start();
        TickAllowEdit();
        ShowRow(0);
        return id;
    }
    // The list takes the focus, so the field that had it is left.
    void Leave() { list->setFocus(); }

    // The fifteen stored values of a record, read on a connection of their own.
    QStringList Stored(const QString& path, const QString& id) {
        WindowDb reader;
        if (!reader.Open(path, DatabasePassword()) || !reader.OpenRecordset(kIdQuery, {id}) ||
            reader.GetRecordCount() != 1)
            return {};
        QStringList values;
        for (const QString& column : CustomerTable::StoredColumnNames()) {
            QString text;
            reader.GetFieldText(column, text);
            values.append(text);
        }
        return values;
    }
    QStringList Ids(const QString& path) {
        return db.Column(path, "SELECT * FROM 列表 ORDER BY 编号", "编号");
    }
    QStringList ListRow(int row) { return RowTexts(*list, row); }

    TestDatabase db;
    MessageRecorder messages;
    WindowDb access;
    QDialog window;
    CRecordList* list = nullptr;
    CRecordPanel* panel = nullptr;
};
