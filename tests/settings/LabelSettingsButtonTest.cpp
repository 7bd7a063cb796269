/*
 * Opens the shown system parameter page and clicks its label-paper button. The modal label dialog
 * is handled by a WhenModal callback, which picks the fourth common sheet and saves. The test then
 * checks the dialog title, that LabelSettings::Read returns the chosen sheet, and that the page's
 * changed counter stays 0.
 */
#include "SystemParamPageFixture.h"
#include "print/LabelSettings.h"
#include "print/LabelSettingsDlg.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/UserFolders.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// The print group of the system page opens this computer's label settings beside 每行打印条数.
class LabelSettingsButtonTest : public ::testing::Test, protected ShownSystemParamPage {
  protected:
    UserFolders folders;
    TestDatabase db;
    MessageRecorder messages;
    WindowDb connection;
};

TEST_F(LabelSettingsButtonTest, OpensTheLabelSettingsWhichStoreTheChosenSheet) {
    connection.SetMirrorPath(db.MirrorPath());
    ShowPage(connection);
    auto* button = page->findChild<QToolButton*>("m_buttonLabelSettings");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "标签纸...");
    QString title;
    const QString sheet = LabelSheets::Common()[3].name;
    // The callback is registered before the click, because the click opens a modal dialog that
    // only the callback closes.
    WhenModal<LabelSettingsDlg>([&](LabelSettingsDlg* dialog) {
        title = dialog->windowTitle();
        auto* layout = dialog->findChild<QComboBox*>("m_comboLayout");
        layout->setCurrentIndex(layout->findText(sheet));
        QTest::mouseClick(dialog->findChild<QPushButton*>("m_buttonSave"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(title, "标签打印设置");
    EXPECT_EQ(LabelSettings::Read().layout, sheet);
    // The sheet is stored through LabelSettings, so the counter kept by ShownSystemParamPage does
    // not move.
    EXPECT_EQ(changed, 0); // nothing in the database changed
}

} // namespace
