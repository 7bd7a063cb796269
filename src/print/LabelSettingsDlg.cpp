/*
 * Builds the label settings dialog: a layout combo of continuous printing, each common sheet and
 * the user-defined sheet, a group holding the sheet's counts and millimetre lengths, and the
 * recipient and phone choices. The sheet fields show the chosen layout's sizes but can be edited
 * only for the user-defined layout. While another layout is shown, m_userDefined keeps the user's
 * values. Saving checks that a chosen user-defined sheet fits the paper, writes the LabelSettings
 * and closes; calibration opens CalibrationDlg on the sheet shown.
 */
#include "print/LabelSettingsDlg.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "print/CalibrationDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The user-defined sheet's lengths, in the order of LabelSettingsDlg::m_sheetLengths.
const char* const kLengthCaptions[] = {"标签宽：", "标签高：",   "左边距：",
                                       "上边距：", "横向间距：", "纵向间距："};
// Both arrays, and the lengths in ShowSheet and FieldSheet, keep one order: width, height, left
// margin, top margin, horizontal gap, vertical gap.
const char* const kLengthNames[] = {"m_editLabelWidth", "m_editLabelHeight", "m_editMarginLeft",
                                    "m_editMarginTop",  "m_editGapX",        "m_editGapY"};

QSpinBox* CountBox(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // Rows and columns range from 1 to 30.
    box->setRange(1, 30);
    return box;
}

} // namespace

LabelSettingsDlg::LabelSettingsDlg(QWidget* owner) : QDialog(owner), m_comboLayout(new QComboBox(this)) {
    setObjectName("LabelSettingsDlg");
    setWindowTitle("标签打印设置");
    m_comboLayout->setObjectName("m_comboLayout");
    m_comboLayout->addItem(LabelSettings::kContinuous);
    for (const LabelSheet& sheet : LabelSheets::Common())
        m_comboLayout->addItem(sheet.name);
    m_comboLayout->addItem(LabelSettings::kUserDefined);
    auto* layoutRow = new QFormLayout;
    layoutRow->addRow("标签纸：", m_comboLayout);
    auto* buttons = new QDialogButtonBox(this);
    m_buttonCalibrate = buttons->addButton("校准打印机...", QDialogButtonBox::ActionRole);
    m_buttonCalibrate->setObjectName("m_buttonCalibrate");
    QPushButton* save = buttons->addButton("保存", QDialogButtonBox::AcceptRole);
    save->setObjectName("m_buttonSave");
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(layoutRow);
    layout->addWidget(BuildSheetGroup());
    layout->addWidget(BuildContentGroup());
    layout->addWidget(buttons);
    // Kept disabled so that an OnLayoutChanged triggered before the settings are shown does not
    // take the still-empty fields as the user-defined sheet.
    m_groupSheet->setEnabled(false); // until the settings are shown
    connect(m_comboLayout, &QComboBox::currentIndexChanged, this, &LabelSettingsDlg::OnLayoutChanged);
    connect(m_buttonCalibrate, &QPushButton::clicked, this, &LabelSettingsDlg::Calibrate);
    connect(save, &QPushButton::clicked, this, &LabelSettingsDlg::OnSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Show runs after the connections, so setting the combo may already call OnLayoutChanged; Show
    // calls it once more in case the index did not change.
    Show(LabelSettings::Read());
}

QGroupBox* LabelSettingsDlg::BuildSheetGroup() {
    m_groupSheet = new QGroupBox("标签纸尺寸（毫米，A4 纸）", this);
    auto* grid = new QGridLayout(m_groupSheet);
    m_editRows = CountBox("m_editRows", m_groupSheet);
    m_editColumns = CountBox("m_editColumns", m_groupSheet);
    grid->addWidget(new QLabel("行数：", m_groupSheet), 0, 0);
    grid->addWidget(m_editRows, 0, 1);
    grid->addWidget(new QLabel("列数：", m_groupSheet), 0, 2);
    grid->addWidget(m_editColumns, 0, 3);
    for (int i = 0; i < 6; ++i) {
        auto* box = new QDoubleSpinBox(m_groupSheet);
        box->setObjectName(kLengthNames[i]);
        // Lengths range from 0 to 297 mm, the long side of A4, to two decimals; whether a sheet
        // fits is checked only on saving and calibrating.
        box->setRange(0, 297);
        box->setDecimals(2);
        m_sheetLengths.append(box);
        // The six lengths fill rows 1 to 3, two per row: i = 3 (top margin) goes to row 1 + 3/2 =
        // 2, caption column 3%2*2 = 2, box column 3.
        grid->addWidget(new QLabel(kLengthCaptions[i], m_groupSheet), 1 + i / 2, i % 2 * 2);
        grid->addWidget(box, 1 + i / 2, i % 2 * 2 + 1);
    }
    return m_groupSheet;
}

QGroupBox* LabelSettingsDlg::BuildContentGroup() {
    auto* group = new QGroupBox("标签内容（连续打印只印地址）", this);
    m_comboRecipient = new QComboBox(group);
    m_comboRecipient->setObjectName("m_comboRecipient");
    // The item order must match the Recipient values None, Couple, Groom, Bride, since the combo
    // index is cast to and from the enum.
    m_comboRecipient->addItems({"不印收件人", "新郎 新娘 收", "新郎 收", "新娘 收"});
    m_checkPhone = new QCheckBox("印电话", group);
    m_checkPhone->setObjectName("m_checkPhone");
    auto* form = new QFormLayout(group);
    form->addRow("地址下面：", m_comboRecipient);
    form->addRow("", m_checkPhone);
    return group;
}

void LabelSettingsDlg::Show(const LabelSettings& settings) {
    // Set before the combo changes, so any OnLayoutChanged that the change triggers shows the
    // stored user-defined sheet.
    m_userDefined = settings.userDefined;
    m_comboRecipient->setCurrentIndex(int(settings.content.recipient));
    m_checkPhone->setChecked(settings.content.phone);
    const int layout = m_comboLayout->findText(settings.layout);
    // A stored layout not in the combo, such as a sheet name no longer known, falls back to index
    // 0, continuous printing.
    m_comboLayout->setCurrentIndex(std::max(layout, 0));
    OnLayoutChanged();
}

// A common sheet's sizes are shown as they are; only the user-defined one can be changed, and
// what the user typed is kept while another layout is shown.
void LabelSettingsDlg::OnLayoutChanged() {
    // The group is enabled only while the user-defined layout was shown, so this keeps the typed
    // values as they were left.
    if (m_groupSheet->isEnabled())
        m_userDefined = FieldSheet();
    const QString layout = m_comboLayout->currentText();
    // A layout that Named does not know shows the kept user-defined sizes.
    ShowSheet(LabelSheets::Named(layout).value_or(m_userDefined));
    m_groupSheet->setEnabled(layout == LabelSettings::kUserDefined);
    // Calibration needs a sheet, so it is off for continuous printing.
    m_buttonCalibrate->setEnabled(layout != LabelSettings::kContinuous);
}

void LabelSettingsDlg::ShowSheet(const LabelSheet& sheet) {
    m_editRows->setValue(sheet.rows);
    m_editColumns->setValue(sheet.columns);
    const double lengths[] = {sheet.label.width(), sheet.label.height(), sheet.marginLeft,
                              sheet.marginTop,     sheet.gapX,           sheet.gapY};
    for (int i = 0; i < 6; ++i)
        m_sheetLengths[i]->setValue(lengths[i]);
}

LabelSheet LabelSettingsDlg::FieldSheet() const {
    LabelSheet sheet = LabelSheets::UserDefinedDefault();
    sheet.rows = m_editRows->value();
    sheet.columns = m_editColumns->value();
    sheet.label = {m_sheetLengths[0]->value(), m_sheetLengths[1]->value()};
    sheet.marginLeft = m_sheetLengths[2]->value();
    sheet.marginTop = m_sheetLengths[3]->value();
    sheet.gapX = m_sheetLengths[4]->value();
    sheet.gapY = m_sheetLengths[5]->value();
    return sheet;
}

LabelSettings LabelSettingsDlg::Shown() const {
    LabelSettings settings;
    settings.layout = m_comboLayout->currentText();
    // While the group is disabled the fields show another layout's sizes, so the kept user-defined
    // sheet is saved instead.
    settings.userDefined = m_groupSheet->isEnabled() ? FieldSheet() : m_userDefined;
    settings.content = {LabelContent::Recipient(m_comboRecipient->currentIndex()), m_checkPhone->isChecked()};
    return settings;
}

void LabelSettingsDlg::OnSave() {
    const LabelSettings settings = Shown();
    // Only a chosen user-defined sheet is checked; while another layout is chosen, the kept sheet
    // is written without the check.
    if (settings.layout == LabelSettings::kUserDefined && !settings.userDefined.FitsPaper()) {
        Inform("自定义的标签超出了 A4 纸，请检查尺寸！");
        return;
    }
    if (!settings.Write()) {
        Inform("标签打印设置无法保存！");
        return;
    }
    accept();
}

void LabelSettingsDlg::Calibrate() {
    // The sheet being edited, or else the sheet of the shown layout; for continuous printing the
    // button is disabled and this is not reached.
    const LabelSheet sheet = m_groupSheet->isEnabled()
                                 ? FieldSheet()
                                 : LabelSheets::Named(m_comboLayout->currentText()).value_or(m_userDefined);
    if (!sheet.FitsPaper()) {
        Inform("自定义的标签超出了 A4 纸，请检查尺寸！");
        return;
    }
    // CalibrationDlg stores the offsets itself, apart from these settings, so a calibration stays
    // even when this dialog is cancelled.
    CalibrationDlg(sheet, this).exec();
}

void LabelSettingsDlg::Inform(const QString& text) {
    MessageService::Inform(this, text, ProgramInfo::ProgramName());
}
