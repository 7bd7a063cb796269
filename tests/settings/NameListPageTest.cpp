#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "settings/PackagePage.h"
#include "settings/ReceptionistPage.h"
#include "support/ListPageTest.h"
#include "support/PromptScript.h"
#include "support/TestPrinters.h"
#include "users/NameListBox.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One of the twin pages, with what sets it apart.
struct PageKind {
    const char* name;
    QString table;
    QString column;
    QString first; // the name the database is made with
    QString label;
    QString addCaption;
    QString renameCaption;
    QString addDuplicate;
    QString renameNoneSelected;
    QString deleteNoneSelected;
    QString deleteLast;
    QString deleteQuestion;
    std::function<std::unique_ptr<CNameListPage>(int*, CAccessDb*)> make;
};

void PrintTo(const PageKind& kind, std::ostream* os) {
    *os << kind.name;
}

const PageKind kReceptionists{
    "Receptionists",
    "接待小姐",
    "小姐名字",
    "王小姐",
    "小姐名字：",
    "添加小姐",
    "重命名小姐",
    "此小姐已经存在，未被添加！",
    "没有选择小姐!",
    "没有选定小姐！",
    "你需要保留至少一个小姐！",
    "是否删除此小姐？",
    [](int* changed, CAccessDb* db) { return std::make_unique<CReceptionistPage>(changed, db); }};

const PageKind kPackages{
    "Packages",
    "套系名称",
    "套系名称",
    "经典套系",
    "套系名称：",
    "添加套系",
    "重命名套系",
    "此套系已经存在，未被添加！",
    "没有选择套系!",
    "没有选定套系！",
    "你需要保留至少一个套系！",
    "是否删除此套系？",
    [](int* changed, CAccessDb* db) { return std::make_unique<CPackagePage>(changed, db); }};

Message Plain(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

// One of the twin pages; further names are put into both files before it is made.
class NameListPageTest : public ListPageTest, public ::testing::WithParamInterface<PageKind> {
  protected:
    const PageKind& Kind() const { return GetParam(); }
    void AddName(const QString& name) {
        ExecBoth(QString("INSERT INTO %1 (%2) VALUES (?)").arg(Kind().table, Kind().column), {name});
    }
    void Open() { Show(Kind().make(&changed, &connection), "m_listNames"); }
    QString Query() const { return QString("SELECT * FROM %1 ORDER BY id").arg(Kind().table); }
    // The names with their ids, in id order, as the main database holds them; the mirror must
    // hold the same.
    QStringList Rows() const {
        const QStringList ids = db.Column(db.DbPath(), Query(), "id");
        const QStringList names = db.Column(db.DbPath(), Query(), Kind().column);
        QStringList rows;
        for (int i = 0; i < ids.size(); ++i)
            rows.append(ids[i] + ":" + names[i]);
        EXPECT_EQ(db.Column(db.MirrorPath(), Query(), "id"), ids);
        EXPECT_EQ(db.Column(db.MirrorPath(), Query(), Kind().column), names);
        return rows;
    }
};

TEST_P(NameListPageTest, ListsTheRowsLastFirst) {
    AddName("二");
    AddName("三");
    Open();
    EXPECT_EQ(Listed(), (QStringList{"三", "二", Kind().first}));
}

// The name is bound as a parameter: quotes and blanks are stored as typed.
TEST_P(NameListPageTest, AddPutsTheNameAtTheTopAndIntoBothFiles) {
    Open();
    PromptScript prompts{{"it's"}, {"  "}};
    Click("m_buttonAdd");
    Click("m_buttonAdd");
    EXPECT_EQ(Listed(), (QStringList{"  ", "it's", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:it's", "3:  "}));
    ASSERT_EQ(prompts.seen.size(), 2);
    EXPECT_EQ(prompts.seen[0].caption, Kind().addCaption);
    EXPECT_EQ(prompts.seen[0].label1, Kind().label);
    EXPECT_EQ(prompts.seen[0].okText, "添加");
    EXPECT_FALSE(prompts.seen[0].secondShown);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(changed, 1);
}

// Names are compared exactly: the same name asks again with an empty field, another case is new.
TEST_P(NameListPageTest, ADuplicateAsksAgainAndCaseCounts) {
    AddName("Abc");
    Open();
    PromptScript prompts{{"Abc"}, {"abc"}};
    Click("m_buttonAdd");
    EXPECT_EQ(messages.messages, QList<Message>{Plain(Kind().addDuplicate)});
    ASSERT_EQ(prompts.seen.size(), 2);
    EXPECT_EQ(prompts.seen[1].shownFirst, "");
    EXPECT_EQ(Listed(), (QStringList{"abc", "Abc", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:Abc", "3:abc"}));
}

// Customer records keep the name they hold.
TEST_P(NameListPageTest, RenameMovesTheNewNameToTheTop) {
    AddName("二");
    AddName("三");
    const QString record = db.AddRecord(db.DbPath(), {Kind().column}, {"二"});
    Open();
    Select("二");
    PromptScript prompts{{"新名"}};
    Click("m_buttonRename");
    EXPECT_EQ(Listed(), (QStringList{"新名", "三", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:新名", "3:三"}));
    ASSERT_EQ(prompts.seen.size(), 1);
    EXPECT_EQ(prompts.seen[0].caption, Kind().renameCaption);
    EXPECT_EQ(prompts.seen[0].okText, "重命名");
    EXPECT_EQ(prompts.seen[0].shownFirst, "二");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表 WHERE 编号 = ?", Kind().column, {record}),
              QStringList{"二"});
}

// A taken name, the entry's own included, asks again with the old name in the field.
TEST_P(NameListPageTest, RenameRefusesATakenNameAndAsksAgain) {
    AddName("二");
    Open();
    Click("m_buttonRename");
    EXPECT_EQ(messages.messages, QList<Message>{Plain(Kind().renameNoneSelected)});
    Select("二");
    PromptScript prompts{{"二"}, {Kind().first}, Cancelled()};
    Click("m_buttonRename");
    EXPECT_EQ(messages.Texts(), (QStringList{Kind().renameNoneSelected, "此名已经被站用，未被重命名！",
                                             "此名已经被站用，未被重命名！"}));
    ASSERT_EQ(prompts.seen.size(), 3);
    EXPECT_EQ(prompts.seen[2].shownFirst, "二");
    EXPECT_EQ(Listed(), (QStringList{"二", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:二"}));
    EXPECT_EQ(changed, 0);
}

TEST_P(NameListPageTest, DeleteAsksAndRemovesTheRowFromBothFiles) {
    AddName("二");
    Open();
    Click("m_buttonDelete");
    Select("二");
    messages.replies = {MessageReply::Cancel};
    Click("m_buttonDelete");
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:二"}));
    EXPECT_EQ(changed, 0);
    Click("m_buttonDelete");
    const Message question{Kind().deleteQuestion, "确认删除", MessageButtons::OkCancel, MessageIcon::None};
    EXPECT_EQ(messages.messages, (QList<Message>{Plain(Kind().deleteNoneSelected), question, question}));
    EXPECT_EQ(Listed(), QStringList{Kind().first});
    EXPECT_EQ(Rows(), QStringList{"1:" + Kind().first});
    EXPECT_EQ(changed, 1);
}

TEST_P(NameListPageTest, TheLastEntryIsRefusedBeforeAnyQuestion) {
    Open();
    Select(Kind().first);
    Click("m_buttonDelete");
    EXPECT_EQ(messages.messages, QList<Message>{Plain(Kind().deleteLast)});
    EXPECT_EQ(Rows(), QStringList{"1:" + Kind().first});
    EXPECT_EQ(changed, 0);
}

// A name in two rows is listed twice; rename and delete reach only the first of the rows.
TEST_P(NameListPageTest, ANameThatOccursTwiceChangesOnlyItsFirstRow) {
    AddName("重名");
    AddName("重名");
    Open();
    ASSERT_EQ(Listed(), (QStringList{"重名", "重名", Kind().first}));
    list->setCurrentRow(0);
    PromptScript prompts{{"改名"}};
    Click("m_buttonRename");
    EXPECT_EQ(Listed(), (QStringList{"改名", "重名", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:改名", "3:重名"}));
    AddName("重名");
    list->setCurrentRow(1);
    Click("m_buttonDelete");
    EXPECT_EQ(Listed(), (QStringList{"改名", Kind().first}));
    EXPECT_EQ(Rows(), (QStringList{"1:" + Kind().first, "2:改名", "4:重名"}));
}

// An engine error is shown once by the connection; the list and the flag stay as they were.
TEST_P(NameListPageTest, AnEngineErrorLeavesTheListAndTheFlag) {
    AddName("二");
    Open();
    db.Exec(db.DbPath(), "DROP TABLE " + Kind().table);
    PromptScript prompts{{"新"}, {"改"}};
    Click("m_buttonAdd");
    Select("二");
    Click("m_buttonRename");
    Click("m_buttonDelete");
    ASSERT_EQ(messages.messages.size(), 4); // three engine errors and the delete question
    for (int i : {0, 1, 3})
        EXPECT_TRUE(messages.messages[i].text.startsWith("数据库操作失败!")) << i;
    EXPECT_EQ(Listed(), (QStringList{"二", Kind().first}));
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Twins, NameListPageTest, ::testing::Values(kReceptionists, kPackages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
