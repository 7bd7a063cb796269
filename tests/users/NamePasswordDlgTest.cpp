/*
 * Drives CNamePasswordDlg, a prompt with one or two fields and an optional masked repeat field,
 * through DoModal while a zero-delay timer runs the test's actions. The presets m_initial1 and
 * m_initial2, and the flags m_maskFirst and m_repeatLabel, are set before a run. The results come
 * back in m_result1 and m_result2 once the prompt is accepted. The cases cover texts and masking,
 * the 10-byte typing limit, empty input, overlong presets, running one prompt again, Esc, and the
 * repeated-password check.
 */
#include "users/NamePasswordDlg.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "support/MessageRecorder.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The trailing blanks are part of the exact expected text.
const QString kEmpty = "输入不能为空 ！           ";

// Program name as caption with the exclamation icon; the curly quotes belong to the text.
Message TooLong() {
    return {"“请填入不多于10个的字符。”", ProgramInfo::ProgramName(), MessageButtons::Ok,
            MessageIcon::Exclamation};
}

// A prompt as the pages make it, driven while it runs.
class NamePasswordDlgTest : public ::testing::Test {
  protected:
    // A missing child is reported as a test failure, and nullptr is returned to the caller.
    template <typename T> T* Child(const char* name) {
        T* child = prompt->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* First() { return Child<QLineEdit>("m_editFirst"); }
    QLineEdit* Second() { return Child<QLineEdit>("m_editSecond"); }
    void Execute() { QTest::mouseClick(Child<QPushButton>("m_buttonOk"), Qt::LeftButton); }

    // Runs the prompt; `act` drives it once it is up. A prompt still open afterwards is cancelled.
    int Run(const std::function<void()>& act) {
        // The zero-delay timer fires once DoModal's event loop is running, so act sees the shown
        // prompt. A prompt still visible afterwards is rejected so that DoModal returns and the
        // test cannot hang.
        QTimer::singleShot(0, prompt.get(), [&] {
            act();
            if (prompt->isVisible())
                prompt->reject();
        });
        return prompt->DoModal();
    }

    MessageRecorder messages;
    // The default prompt has two fields; the last argument is the field count, and 1 hides the
    // second field in the one-field tests.
    std::unique_ptr<CNamePasswordDlg> prompt =
        std::make_unique<CNamePasswordDlg>("用户名：", "密码:", "添加用户", "添加", 2);
};

TEST_F(NamePasswordDlgTest, ShowsTheCallersTextsWithTheSecondFieldMasked) {
    Run([&] {
        EXPECT_EQ(prompt->windowTitle(), "添加用户");
        EXPECT_EQ(Child<QLabel>("m_labelFirst")->text(), "用户名：");
        EXPECT_EQ(Child<QLabel>("m_labelSecond")->text(), "密码:");
        EXPECT_EQ(Child<QPushButton>("m_buttonOk")->text(), "添加");
        EXPECT_EQ(Child<QPushButton>("m_buttonCancel")->text(), "取消");
        EXPECT_TRUE(Second()->isVisible());
        EXPECT_EQ(First()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(Second()->echoMode(), QLineEdit::Password);
        // The focus starts on the OK button, not on either field.
        EXPECT_EQ(prompt->focusWidget(), Child<QPushButton>("m_buttonOk"));
    });
}

TEST_F(NamePasswordDlgTest, OneFieldHidesTheSecondAndReturnsItsPreset) {
    prompt = std::make_unique<CNamePasswordDlg>("小姐名字：", "", "添加小姐", "添加", 1);
    // With the second field hidden, this preset is handed back unchanged as m_result2.
    prompt->m_initial2 = "preset";
    const int result = Run([&] {
        EXPECT_FALSE(Second()->isVisible());
        EXPECT_FALSE(Child<QLabel>("m_labelSecond")->isVisible());
        Type(First(), "王");
        Execute();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompt->m_result1, "王");
    EXPECT_EQ(prompt->m_result2, "preset");
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(NamePasswordDlgTest, MaskFirstMasksTheFirstField) {
    prompt->m_maskFirst = true;
    Run([&] { EXPECT_EQ(First()->echoMode(), QLineEdit::Password); });
}

struct TypingCase {
    const char* name;
    QString typed;
    QString kept;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class PromptTyping : public NamePasswordDlgTest, public ::testing::WithParamInterface<TypingCase> {};

// Both fields stop taking characters at 10 GB18030 bytes.
TEST_P(PromptTyping, StopsAtTenBytes) {
    const TypingCase& c = GetParam();
    const int result = Run([&] {
        Type(First(), c.typed);
        Type(Second(), c.typed);
        Execute();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompt->m_result1, c.kept);
    EXPECT_EQ(prompt->m_result2, c.kept);
}

// In GB18030 each of these Chinese characters takes 2 bytes. "一二三四五六" is 12 bytes, so five
// characters (10 bytes) are kept. In "abc一二三四", 3 + 2·3 = 9 bytes; the fourth character would make
// 11, so typing stops at 9 rather than split a character.
INSTANTIATE_TEST_SUITE_P(Limits, PromptTyping,
                         ::testing::Values(TypingCase{"FiveChineseCharacters", "一二三四五六", "一二三四五"},
                                           TypingCase{"TenAscii", "abcdefghijkl", "abcdefghij"},
                                           TypingCase{"MixedStopsBeforeAHalfCharacter", "abc一二三四",
                                                      "abc一二三"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EmptyCase {
    const char* name;
    QString first;
    QString second;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

class PromptEmptyInput : public NamePasswordDlgTest, public ::testing::WithParamInterface<EmptyCase> {};

// The prompt stays up with what was typed, and a cancel afterwards still cancels.
TEST_P(PromptEmptyInput, IsRefusedWithTheMessage) {
    const EmptyCase& c = GetParam();
    bool stayedUp = false;
    const int result = Run([&] {
        Type(First(), c.first);
        Type(Second(), c.second);
        Execute();
        // Read before Cancel is clicked: the prompt must still be visible with both fields exactly
        // as typed.
        stayedUp = prompt->isVisible() && First()->text() == c.first && Second()->text() == c.second;
        QTest::mouseClick(Child<QPushButton>("m_buttonCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(stayedUp);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              (Message{kEmpty, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None}));
}

INSTANTIATE_TEST_SUITE_P(Fields, PromptEmptyInput,
                         ::testing::Values(EmptyCase{"BothEmpty", "", ""}, EmptyCase{"FirstEmpty", "", "pw"},
                                           EmptyCase{"SecondEmpty", "name", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is trimmed: a blank-only first field counts as filled and is returned as it was typed.
TEST_F(NamePasswordDlgTest, TextsComeBackExactlyAsTyped) {
    const int result = Run([&] {
        Type(First(), "   ");
        Type(Second(), " AbC ");
        Execute();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompt->m_result1, "   ");
    EXPECT_EQ(prompt->m_result2, " AbC ");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A rename of a stored name longer than typing allows: shown whole, refused until shortened.
TEST_F(NamePasswordDlgTest, ATwelveBytePresetIsRefusedUntilShortened) {
    prompt = std::make_unique<CNamePasswordDlg>("小姐名字：", "", "重命名小姐", "重命名", 1);
    prompt->m_initial1 = "一二三四五六";
    bool shownWhole = false;
    bool refused = false;
    const int result = Run([&] {
        // The six-character preset (12 bytes) is shown whole even though typing stops at 10 bytes.
        // OK refuses it with TooLong, leaving the focus on the field with all its text selected.
        // End then Backspace drops one character, leaving 10 bytes, which passes.
        shownWhole = First()->text() == "一二三四五六";
        Execute();
        refused = prompt->isVisible() && prompt->focusWidget() == First() &&
                  First()->selectedText() == First()->text();
        QTest::keyClick(First(), Qt::Key_End);
        QTest::keyClick(First(), Qt::Key_Backspace);
        Execute();
    });
    EXPECT_TRUE(shownWhole);
    EXPECT_TRUE(refused);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompt->m_result1, "一二三四五");
    EXPECT_EQ(messages.messages, QList<Message>{TooLong()});
}

// The add and change loops run one prompt again and again; each run starts from the presets.
TEST_F(NamePasswordDlgTest, EachRunStartsFromThePresets) {
    prompt->m_initial1 = "old";
    Run([&] {
        Type(First(), "typed");
        Type(Second(), "pw");
        Execute();
    });
    // Typing appends to the preset, giving "old" + "typed". The second run must show "old" again
    // and an empty second field, so nothing typed in the first run carries over. shownSecond
    // starts as "?" so that a run which never read the field fails.
    EXPECT_EQ(prompt->m_result1, "oldtyped");
    QString shown;
    QString shownSecond = "?";
    Run([&] {
        shown = First()->text();
        shownSecond = Second()->text();
    });
    EXPECT_EQ(shown, "old");
    EXPECT_EQ(shownSecond, "");
}

TEST_F(NamePasswordDlgTest, EscCancels) {
    const int result = Run([&] {
        Type(First(), "name");
        QTest::keyClick(First(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

// The password change's prompt: the new password typed a second time, masked; the prompt ends
// only when both agree, and the field that repeats it is emptied for another try.
TEST_F(NamePasswordDlgTest, ARepeatedPasswordMustAgree) {
    prompt = std::make_unique<CNamePasswordDlg>("旧密码：", "新密码", "更改用户[admin]的密码", "更改", 2);
    prompt->m_repeatLabel = "确认新密码：";
    const struct {
        const char* name;
        QString repeat;
        QStringList messages;
    } tries[] = {{"differs", "neu2", {"两次输入的密码不一致！"}}, {"empty", "", {kEmpty}}};
    for (const auto& t : tries) {
        // The fixture's recorder spans every run, so it is emptied before each try.
        messages.messages.clear();
        bool stayedUp = false;
        Run([&] {
            auto* repeat = Child<QLineEdit>("m_editRepeat");
            EXPECT_TRUE(repeat->isVisible());
            EXPECT_EQ(repeat->echoMode(), QLineEdit::Password);
            EXPECT_EQ(Child<QLabel>("m_labelRepeat")->text(), "确认新密码：");
            Type(First(), "old");
            Type(Second(), "neu");
            Type(repeat, t.repeat);
            Execute();
            stayedUp = prompt->isVisible() && repeat->text().isEmpty();
        });
        EXPECT_TRUE(stayedUp) << t.name;
        EXPECT_EQ(messages.Texts(), t.messages) << t.name;
    }
    const int result = Run([&] {
        Type(First(), "old");
        Type(Second(), "neu");
        Type(Child<QLineEdit>("m_editRepeat"), "neu");
        Execute();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(prompt->m_result1, "old");
    EXPECT_EQ(prompt->m_result2, "neu");
}

// Without a repeat label (a new user's prompt) there is no third field.
TEST_F(NamePasswordDlgTest, NoRepeatFieldUnlessAsked) {
    Run([&] {
        EXPECT_FALSE(Child<QLineEdit>("m_editRepeat")->isVisible());
        EXPECT_FALSE(Child<QLabel>("m_labelRepeat")->isVisible());
    });
}

} // namespace
