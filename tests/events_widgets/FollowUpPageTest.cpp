/*
 * Tests the page where follow-up rules are edited: a table of names and days, an Add button, and
 * Save, which writes to both the database and its mirror. Start attaches the mirror and opens the
 * database before building the page, which is handed a pointer to the changed counter. TypeInto
 * edits cells as a user does, and Shown reads the table. Stored reads each stored rule as name,
 * space and days, ordered by days.
 */
#include "events/widgets/FollowUpPage.h"
#include "db/AccessDb.h"
#include "db/core/SideTables.h"
#include "support/DoubleClick.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace SideTables;

class FollowUpPageTest : public ::testing::Test {
  protected:
    void Start() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
        ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
        // A save that stores rules raises changed through this pointer; a refused save leaves it
        // at zero.
        page = std::make_unique<CFollowUpPage>(&changed, &access);
        page->resize(310, 262);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QTableWidget* Table() const { return page->findChild<QTableWidget*>("m_tableRules"); }
    void Click(const char* button) const {
        QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QStringList Shown() const {
        QStringList rules;
        for (int row = 0; row < Table()->rowCount(); ++row)
            rules << Table()->item(row, 0)->text() + ' ' + Table()->item(row, 1)->text();
        return rules;
    }
    QStringList Stored(const QString& path) const {
        return db.Column(path,
                         "SELECT " + kFollowUpName + " || ' ' || " + kFollowUpDays + " AS rule FROM " +
                             kFollowUps + " ORDER BY " + kFollowUpDays,
                         "rule");
    }
    // Types into a cell as a user does: a double-click opens its editor with the text selected,
    // Enter closes it.
    void TypeInto(int row, int column, const QString& text) {
        DoubleClickItem(Table(), Table()->model()->index(row, column));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Type(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    TestDatabase db;
    CAccessDb access;
    MessageRecorder messages;
    int changed = 0;
    std::unique_ptr<CFollowUpPage> page;
};

TEST_F(FollowUpPageTest, ShowsTheDefaultsUntilTheStudioSavesItsOwn) {
    Start();
    // With no stored rules, the table shows the same defaults as the window tests use. Nothing is
    // stored until Save, which keeps all three rows.
    EXPECT_EQ(Shown(), (QStringList{"选片 14", "取件 45"}));
    Click("m_buttonAdd");
    TypeInto(2, 0, "回访");
    TypeInto(2, 1, "90");
    Click("m_buttonSave");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Stored(db.DbPath()), (QStringList{"选片 14", "取件 45", "回访 90"}));
    EXPECT_EQ(Stored(db.MirrorPath()), Stored(db.DbPath()));
}

TEST_F(FollowUpPageTest, RefusesARuleWithoutNameOrWholeDaysAndStoresNothing) {
    Start();
    Click("m_buttonAdd");
    TypeInto(2, 0, "回访");
    // The new row's days cell starts empty, so the first pass saves without typing. Every other
    // value, zero, a fraction, 3651 or a word, must be refused with exactly one message.
    for (const QString days : {"", "0", "1.5", "3651", "十"}) {
        if (!days.isEmpty())
            TypeInto(2, 1, days);
        messages.messages.clear();
        Click("m_buttonSave");
        EXPECT_EQ(messages.messages.size(), 1) << days.toStdString();
    }
    TypeInto(2, 1, "30");
    // A name of only a space in an existing row refuses the whole save, so even the valid rows are
    // not stored.
    TypeInto(0, 0, " ");
    messages.messages.clear();
    Click("m_buttonSave");
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Stored(db.DbPath()), QStringList{});
}

} // namespace
