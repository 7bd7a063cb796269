/*
 * Drives LabelSettingsDlg and CalibrationDlg through their named child widgets and checks what
 * they store. LabelSettings is written to and read back from labels.conf in the program's config
 * folder, which UserFolders keeps private to each test. The settings dialog shows a common sheet's
 * sizes read-only, lets a user-defined sheet be edited and checked against the paper, and
 * remembers the user's sheet while common ones are viewed. The calibration dialog stores x and y
 * offsets in millimetres per printer name and prints a test page through a print preview.
 */
#include "print/LabelSettingsDlg.h"
#include "PrintedPdf.h"
#include "common/core/ProgramInfo.h"
#include "print/CalibrationDlg.h"
#include "print/LabelSettings.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestPrinters.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString SettingsFile() {
    return ProgramInfo::ConfigDir() + "/labels.conf";
}

class LabelSettingsDlgTest : public ::testing::Test {
  protected:
    // Widgets are found by object name; findChild gives a null pointer when no child has that
    // name.
    template <typename T> T* Child(const char* name) const { return dialog->findChild<T*>(name); }
    // Each call creates a new dialog, so it reads whatever settings are stored at that moment.
    void Open() {
        dialog = std::make_unique<LabelSettingsDlg>();
        dialog->show();
    }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    // Selects a layout by its visible text.
    void Choose(const QString& layout) {
        QComboBox* combo = Child<QComboBox>("m_comboLayout");
        combo->setCurrentIndex(combo->findText(layout));
    }
    void Type(const char* name, double value) { Child<QDoubleSpinBox>(name)->setValue(value); }

    UserFolders folders; // the label settings of this test alone
    MessageRecorder messages;
    std::unique_ptr<LabelSettingsDlg> dialog;
};

TEST_F(LabelSettingsDlgTest, ShowsTheStoredSettingsWithACommonSheetsSizesUnchangeable) {
    // Common()[1] has 8 rows, 2 columns and 99.1 mm labels, which the dialog must show.
    LabelSettings stored;
    stored.layout = LabelSheets::Common()[1].name; // 2×8
    stored.content = {LabelContent::Recipient::Bride, true};
    ASSERT_TRUE(stored.Write());
    Open();
    EXPECT_EQ(Child<QComboBox>("m_comboLayout")->currentText(), stored.layout);
    EXPECT_EQ(Child<QComboBox>("m_comboRecipient")->currentText(), "新娘 收");
    EXPECT_TRUE(Child<QCheckBox>("m_checkPhone")->isChecked());
    EXPECT_EQ(Child<QSpinBox>("m_editRows")->value(), 8);
    EXPECT_EQ(Child<QSpinBox>("m_editColumns")->value(), 2);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("m_editLabelWidth")->value(), 99.1);
    // A common sheet's sizes are disabled, while calibration stays available because a sheet is in
    // use.
    EXPECT_FALSE(Child<QSpinBox>("m_editRows")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("m_buttonCalibrate")->isEnabled());
}

TEST_F(LabelSettingsDlgTest, WithoutSettingsTheContinuousLayoutIsChosenAndNeedsNoCalibration) {
    Open();
    // With no settings file the default is continuous printing, which uses no sheet, so Sheet()
    // gives no value and calibration is off.
    EXPECT_EQ(Child<QComboBox>("m_comboLayout")->currentText(), "连续打印");
    EXPECT_EQ(Child<QComboBox>("m_comboRecipient")->currentText(), "新郎 新娘 收");
    EXPECT_FALSE(Child<QPushButton>("m_buttonCalibrate")->isEnabled());
    EXPECT_EQ(LabelSettings::Read().Sheet(), std::nullopt);
}

TEST_F(LabelSettingsDlgTest, AUserDefinedSheetIsStoredInTheSettingsFile) {
    Open();
    Choose("自定义");
    Child<QSpinBox>("m_editRows")->setValue(5);
    Child<QSpinBox>("m_editColumns")->setValue(2);
    Type("m_editLabelWidth", 90);
    Type("m_editLabelHeight", 50);
    Type("m_editMarginLeft", 12);
    Type("m_editMarginTop", 10.5);
    Type("m_editGapX", 6);
    Type("m_editGapY", 3);
    // Index 0 of the recipient box is Recipient::None, as the stored content shows.
    Child<QComboBox>("m_comboRecipient")->setCurrentIndex(0);
    Child<QCheckBox>("m_checkPhone")->setChecked(true);
    Click("m_buttonSave");

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages.isEmpty());
    // Both the layout name and the sheet fields are written, the fields under a sheet group.
    const QSettings file(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("layout").toString(), "自定义");
    EXPECT_EQ(file.value("sheet/rows").toInt(), 5);
    const std::optional<LabelSheet> sheet = LabelSettings::Read().Sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->columns, 2);
    EXPECT_EQ(sheet->label, QSizeF(90, 50));
    EXPECT_EQ(QPointF(sheet->marginLeft, sheet->marginTop), QPointF(12, 10.5));
    EXPECT_EQ(QPointF(sheet->gapX, sheet->gapY), QPointF(6, 3));
    EXPECT_EQ(LabelSettings::Read().content, (LabelContent{LabelContent::Recipient::None, true}));
}

TEST_F(LabelSettingsDlgTest, AUserDefinedSheetOffThePaperIsRefusedAndNothingStored) {
    Open();
    Choose("自定义");
    Child<QSpinBox>("m_editColumns")->setValue(3);
    // 3 × 70 mm alone reaches the 210 mm paper width before any gap or margin is added.
    Type("m_editLabelWidth", 70); // 3 × 70 + gaps + margin is wider than 210 mm
    Click("m_buttonSave");
    EXPECT_EQ(messages.Texts(), QStringList{"自定义的标签超出了 A4 纸，请检查尺寸！"});
    // On refusal the dialog stays open and the file is never created.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}

TEST_F(LabelSettingsDlgTest, WhatTheUserTypedOutlivesLookingAtACommonSheet) {
    Open();
    Choose("自定义");
    Type("m_editLabelHeight", 30);
    // Viewing a common sheet shows its sizes (38.1 mm high for Common()[0]) without overwriting
    // what the user typed.
    Choose(LabelSheets::Common()[0].name);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("m_editLabelHeight")->value(), 38.1);
    Choose("自定义");
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("m_editLabelHeight")->value(), 30);
    Choose(LabelSheets::Common()[0].name);
    Click("m_buttonSave"); // the user's sheet is kept beside the chosen common one
    // The stored settings keep the user's 30 mm sheet even though a common sheet is the one in
    // use.
    EXPECT_EQ(LabelSettings::Read().userDefined.label.height(), 30);
    EXPECT_EQ(LabelSettings::Read().Sheet(), LabelSheets::Common()[0]);
}

class CalibrationDlgTest : public LabelSettingsDlgTest {
  protected:
    void OpenCalibration(const QString& printer) {
        // Common()[3] is the sheet whose outlines the test page draws.
        calibration = std::make_unique<CalibrationDlg>(LabelSheets::Common()[3], nullptr);
        calibration->show();
        calibration->findChild<QComboBox*>("m_comboPrinter")->setCurrentText(printer);
    }
    QDoubleSpinBox* Offset(const char* name) const { return calibration->findChild<QDoubleSpinBox*>(name); }
    void ClickCalibration(const char* button) {
        QTest::mouseClick(calibration->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    std::unique_ptr<CalibrationDlg> calibration;
    QTemporaryDir pdfDir;
};

TEST_F(CalibrationDlgTest, OffsetsAreKeptPerPrinterName) {
    const QString printer = "前台 HP/LaserJet 1020"; // a "/" must not split the name
    OpenCalibration(printer);
    Offset("m_editOffsetX")->setValue(1.5);
    Offset("m_editOffsetY")->setValue(-0.7);
    ClickCalibration("m_buttonSave");
    EXPECT_EQ(calibration->result(), QDialog::Accepted);
    // QSettings treats "/" in keys as a group separator, yet the whole name still maps to one
    // entry, and the part before the "/" finds no offsets.
    EXPECT_EQ(PrinterOffsets::For(printer), QPointF(1.5, -0.7));
    EXPECT_EQ(PrinterOffsets::For("前台 HP"), QPointF());

    // Changing the printer box loads the offsets stored for that name; an unknown name gives zero.
    OpenCalibration("另一台");
    EXPECT_EQ(Offset("m_editOffsetX")->value(), 0);
    calibration->findChild<QComboBox*>("m_comboPrinter")->setCurrentText(printer);
    EXPECT_EQ(Offset("m_editOffsetX")->value(), 1.5);
    EXPECT_EQ(Offset("m_editOffsetY")->value(), -0.7);
}

// The test page goes through the preview like labels do, with the offsets just typed.
TEST_F(CalibrationDlgTest, TheTestPageShowsTheOutlinesMovedByTheOffsets) {
    const QString pdf = pdfDir.filePath("test-page.pdf");
    OpenCalibration(QString()); // the printer a PDF printer names
    Offset("m_editOffsetX")->setValue(2.5);
    Offset("m_editOffsetY")->setValue(5.1);
    // When the preview opens modally, it is aimed at a PDF file, printed and closed, so the click
    // can return.
    WhenModal<QPrintPreviewDialog>([pdf](QPrintPreviewDialog* preview) {
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->accept();
    });
    ClickCalibration("m_buttonTestPage");
    // Printing the test page also stores the typed offsets.
    EXPECT_EQ(PrinterOffsets::For(QString()), QPointF(2.5, 5.1));
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    // One number is printed for each of the sheet's 24 labels.
    ASSERT_EQ(pages[0].size(), 24);
    // At 72 dpi the geometry is in points, matching the PDF's coordinates.
    const QRect first = LabelSheetGeometry(LabelSheets::Common()[3], QSize(72, 72)).PositionRect(0);
    // "1" centred in the first label, moved 7.1 points right and 14.5 down
    const PdfWord& one = pages[0][0];
    EXPECT_EQ(one.text, "1");
    // 2.5 mm is 2.5 / 25.4 × 72 ≈ 7.09 points and 5.1 mm ≈ 14.46 points; centres are checked
    // within 1.5 points.
    EXPECT_NEAR((one.x + one.right) / 2, first.center().x() + 7.1, 1.5);
    EXPECT_NEAR((one.y + one.bottom) / 2, first.center().y() + 14.5, 1.5);
}

} // namespace
