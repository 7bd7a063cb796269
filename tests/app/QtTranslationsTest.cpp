#include "app/QtTranslations.h"
#include "app/Looks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

bool IsChinese(const QString& text) {
    static const QRegularExpression han(R"(\p{Han})");
    return text.contains(han);
}

QStringList ContextMenuTexts() {
    QLineEdit edit("先生姓名");
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text());
    return texts;
}

// Every button and label of a dialog of Qt's that shows text says it in Chinese, and no button is
// narrower than its text needs under the program's look.
void ExpectChineseAndWhole(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    int buttons = 0;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        ++buttons;
        EXPECT_TRUE(IsChinese(button->text())) << button->text().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    EXPECT_GT(buttons, 0);
    // Labels with words in them; a path or a printer's name is no text of Qt's.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(QRegularExpression("[A-Za-z]{3}")) &&
            !label->text().contains('/')) {
            EXPECT_TRUE(IsChinese(label->text())) << label->text().toStdString();
        }
    }
    dialog.hide();
}

// Qt's own texts come in Chinese while the translations are installed, and English again after.
TEST(QtTranslations, TheEditFieldsContextMenuSpeaksChinese) {
    {
        const QtTranslations translations;
        ASSERT_TRUE(translations.Loaded());
        const QStringList texts = ContextMenuTexts();
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts)
            EXPECT_TRUE(IsChinese(text)) << text.toStdString();
    }
    EXPECT_FALSE(IsChinese(ContextMenuTexts().join(' ')));
}

class QtDialogsTest : public ::testing::Test {
  protected:
    // Under the program's own look, whose sheet pads the buttons.
    void SetUp() override { m_looks.Apply(); }
    void TearDown() override { m_looks.Release(); }

    QtTranslations m_translations;

  private:
    Looks m_looks{true, "/nonexistent/libSkinLoad.so"};
};

TEST_F(QtDialogsTest, TheFileDialogIsChineseAndWhole) {
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        EXPECT_TRUE(IsChinese(dialog.windowTitle())) << dialog.windowTitle().toStdString();
        ExpectChineseAndWhole(dialog);
    }
}

TEST_F(QtDialogsTest, ThePrintDialogIsChineseAndWhole) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    ExpectChineseAndWhole(dialog);
}

} // namespace
