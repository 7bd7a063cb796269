// The note while a new record is typed, on the real editor and list over a real
// database, with the search index the program builds.
#include "duplicates/DuplicateNote.h"
#include "records/RecordPanelFixture.h"
#include "search/CustomerSearch.h"

#include <QSignalSpy>
#include <QTextDocument>

namespace {

class DuplicateNoteTest : public RecordPanelTest {
  protected:
    // The editor with the note under it, the index built, a new record inserted and shown.
    void StartTyping() {
        Start();
        search.Rebuild();
        QSignalSpy built(&search, &CustomerSearch::Built);
        ASSERT_TRUE(search.Ready() || built.wait(10000));
        note = new DuplicateNote(panel, list, &search);
        note->setParent(&window); // the window places it and takes it along
        note->show();
        QTest::mouseClick(InsertButton(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Edit("m_editGroomName"));
    }
    QString NoteText() const {
        QTextDocument document;
        document.setHtml(note->text());
        return note->isVisible() ? document.toPlainText() : "(not shown)";
    }
    void TypeInto(const char* name, const QString& text) {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        Type(edit, text);
    }

    CustomerSearch search;
    DuplicateNote* note = nullptr;
};

// The phone number as the known record holds it, and typed with dashes, with blanks or without.
TEST_F(DuplicateNoteTest, APhoneNumberKnownAlreadyShowsTheNoteWithItsLink) {
    const QString known = AddRecord(With(kSample, "联系电话", "138 0013 8000"));
    StartTyping();
    EXPECT_EQ(NoteText(), "");
    for (const char* phone : {"138-0013-8000", "138 0013 8000", "13800138000"}) {
        const QString typed = phone;
        SCOPED_TRACE(typed.toStdString());
        ClearByKeys(Edit("m_editPhone"));
        EXPECT_EQ(NoteText(), "") << "nothing alike once the field is empty";
        TypeInto("m_editPhone", typed);
        EXPECT_EQ(NoteText(), "可能与 No." + known + " 张三/李四 重复");
    }
    EXPECT_TRUE(note->text().contains("href=\"" + known + "\""));
    QSignalSpy show(note, &DuplicateNote::ShowRecord);
    emit note->linkActivated(known);
    ASSERT_EQ(show.count(), 1);
    EXPECT_EQ(show[0][0].toString(), known);

    // Another record on show: the note goes.
    ShowRow(1);
    EXPECT_EQ(NoteText(), "");
}

TEST_F(DuplicateNoteTest, BothNamesKnownShowTheNoteButOneAloneDoesNot) {
    const QString known = AddRecord(kSample);
    StartTyping();
    TypeInto("m_editGroomName", "张三");
    EXPECT_EQ(NoteText(), "");
    TypeInto("m_editBrideName", "李四");
    EXPECT_EQ(NoteText(), "可能与 No." + known + " 张三/李四 重复");
    TypeInto("m_editBrideName", "娜");
    EXPECT_EQ(NoteText(), "") << "李四娜 is someone else";
}

// Names are the users' text: markup in them is shown as it was typed, never read as markup.
TEST_F(DuplicateNoteTest, MarkupInANameStaysText) {
    const QString known = AddRecord(With(With(kSample, "新郎姓名", "<b>张"), "新娘姓名", "&lt;李"));
    StartTyping();
    TypeInto("m_editGroomName", "<b>张");
    TypeInto("m_editBrideName", "&lt;李");
    EXPECT_EQ(NoteText(), "可能与 No." + known + " <b>张/&lt;李 重复");
}

} // namespace
