#pragma once

#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/WindowDb.h"
#include "users/NameListBox.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <memory>

// A settings page with a name list on a database with a mirror (copied when the test starts, and attached to
// the connection), driven as a user would drive it.
class ListPageTest : public ::testing::Test {
  protected:
    ListPageTest() {
        db.CopyToMirror();
        connection.SetMirrorPath(db.MirrorPath());
    }

    // Shows a page made on the fixture's connection.
    void Show(std::unique_ptr<QWidget> made, const char* listName) {
        page = std::move(made);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        list = page->findChild<NameListBox*>(listName);
        ASSERT_NE(list, nullptr);
    }
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names.append(list->item(row)->text());
        return names;
    }
    void Click(const char* button) {
        QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    void Select(const QString& name) {
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }
    // Runs a statement on both database files, outside the connection.
    void ExecBoth(const QString& sql, const QStringList& params) const {
        for (const QString& path : {db.DbPath(), db.MirrorPath()})
            db.Exec(path, sql, params);
    }

    TestDatabase db;
    MessageRecorder messages;
    WindowDb connection;
    int changed = 0;
    std::unique_ptr<QWidget> page;
    NameListBox* list = nullptr;
};
