/*
 * Builds the printer calibration dialog: a combo of printer names preset to the default printer,
 * and two millimetre spin boxes showing what PrinterOffsets holds for the printer named in the
 * combo, refreshed whenever that text changes. Saving and the test page both go through Store, so
 * the test page always prints with the offsets just shown. Saving closes the dialog only when the
 * offsets were written.
 */
#include "print/CalibrationDlg.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "print/LabelPreview.h"
#include "print/LabelSettings.h"
#include "print/LabelSheetPainter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Offsets range from -20 to 20 mm in steps of 0.1 mm, shown to one decimal.
QDoubleSpinBox* OffsetBox(const char* name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-20, 20);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(" mm");
    return box;
}

} // namespace

CalibrationDlg::CalibrationDlg(const LabelSheet& sheet, QWidget* owner)
    : QDialog(owner), m_sheet(sheet), m_comboPrinter(new QComboBox(this)),
      m_editOffsetX(OffsetBox("m_editOffsetX", this)), m_editOffsetY(OffsetBox("m_editOffsetY", this)) {
    setObjectName("CalibrationDlg");
    setWindowTitle("校准打印机");
    m_comboPrinter->setObjectName("m_comboPrinter");
    // Editable so that a printer name missing from the list can be typed; an empty name still gets
    // its own stored offsets.
    m_comboPrinter->setEditable(true);
    m_comboPrinter->addItems(QPrinterInfo::availablePrinterNames());
    m_comboPrinter->setCurrentText(QPrinterInfo::defaultPrinterName());
    m_comboPrinter->lineEdit()->setPlaceholderText("没有打印机：打印到文件");
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel("打印测试页，与标签纸比较：标签偏右或偏下时填负数，偏左或偏上时填正数。", this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    form->addRow("打印机：", m_comboPrinter);
    form->addRow("向右移动：", m_editOffsetX);
    form->addRow("向下移动：", m_editOffsetY);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* testPage = buttons->addButton("打印测试页", QDialogButtonBox::ActionRole);
    testPage->setObjectName("m_buttonTestPage");
    QPushButton* save = buttons->addButton("保存", QDialogButtonBox::AcceptRole);
    save->setObjectName("m_buttonSave");
    buttons->addButton("关闭", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(testPage, &QPushButton::clicked, this, &CalibrationDlg::PrintTestPage);
    connect(save, &QPushButton::clicked, this, [this] {
        // Only a successful store closes the dialog; on failure Store has already told the user
        // and the dialog stays open.
        if (Store())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each printer name keeps its own offsets, so changing the printer replaces the boxes' values
    // with the stored ones and drops unsaved edits.
    connect(m_comboPrinter, &QComboBox::currentTextChanged, this, &CalibrationDlg::ShowOffsets);
    ShowOffsets();
}

void CalibrationDlg::ShowOffsets() {
    const QPointF offset = PrinterOffsets::For(m_comboPrinter->currentText());
    m_editOffsetX->setValue(offset.x());
    m_editOffsetY->setValue(offset.y());
}

bool CalibrationDlg::Store() {
    if (PrinterOffsets::Store(m_comboPrinter->currentText(),
                              {m_editOffsetX->value(), m_editOffsetY->value()}))
        return true;
    MessageService::Inform(this, "打印机的校准无法保存！", ProgramInfo::ProgramName());
    return false;
}

void CalibrationDlg::PrintTestPage() {
    // The offsets are saved before the preview, because the preview paints with the calibration
    // stored for the printer it paints on.
    if (!Store())
        return;
    const LabelSheetPainter painter(m_sheet, 0);
    // The lambda captures the painter by reference; that is sound because Run returns only after
    // the preview has closed.
    LabelPreview::Run(
        painter, [&](QPrinter& printer) { return painter.PaintOutlines(printer); }, this,
        m_comboPrinter->currentText());
}
