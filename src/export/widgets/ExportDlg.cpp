/*
 * Builds the export dialog from two groups of radio buttons, one for format and one for range,
 * plus an OK/Cancel box. The getters read the buttons after exec returns. Each group box parents
 * its own radios, so the radios within one group exclude one another, and Format and SelectedOnly
 * each see a single choice.
 */
#include "export/widgets/ExportDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kIndent = 20;

// The radio is made without a parent; adding it to the layout reparents it to the layout's widget,
// which then owns it.
QRadioButton* Radio(const QString& text, const char* name, QLayout* layout) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    layout->addWidget(radio);
    return radio;
}

} // namespace

CExportDlg::CExportDlg(int selected, int listed, QWidget* parent) : QDialog(parent) {
    setWindowTitle("导出");
    auto* formats = new QGroupBox("格式");
    auto* formatLayout = new QVBoxLayout(formats);
    m_radXlsx = Radio("Excel 工作簿 (.xlsx)", "m_radXlsx", formatLayout);
    m_radCsv = Radio("CSV 文本 (.csv)，UTF-8 编码", "m_radCsv", formatLayout);
    m_chkGb18030 = new QCheckBox("改用 GB18030 编码（旧版中文 Excel 直接打开）");
    m_chkGb18030->setObjectName("m_chkGb18030");
    // Indented under the CSV choice it belongs to.
    auto* gb18030Row = new QHBoxLayout;
    gb18030Row->addSpacing(kIndent);
    gb18030Row->addWidget(m_chkGb18030);
    formatLayout->addLayout(gb18030Row);
    m_radVcf = Radio("vCard 名片 (.vcf)，新郎新娘各一张，供手机通讯录", "m_radVcf", formatLayout);
    m_radXlsx->setChecked(true);
    // The GB18030 box starts disabled because xlsx is checked first. After that it follows the CSV
    // radio's checked state through toggled.
    m_chkGb18030->setEnabled(false);
    connect(m_radCsv, &QRadioButton::toggled, m_chkGb18030, &QCheckBox::setEnabled);

    auto* rows = new QGroupBox("范围");
    auto* rowLayout = new QVBoxLayout(rows);
    m_radSelected = Radio(QString("选定的记录（%1 条）").arg(selected), "m_radSelected", rowLayout);
    m_radAll = Radio(QString("整个列表（%1 条）").arg(listed), "m_radAll", rowLayout);
    // With 3 of 50 rows selected, the first option reads "选定的记录（3 条）" and is chosen. With 1
    // selected, the whole list is chosen instead. With 0 selected, the selected-rows option is
    // disabled.
    m_radSelected->setEnabled(selected > 0);
    (selected > 1 ? m_radSelected : m_radAll)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("导出...");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formats);
    layout->addWidget(rows);
    layout->addWidget(buttons);
}

ExportFormat CExportDlg::Format() const {
    // Xlsx is the fallback because its radio is the only other one in the group.
    return m_radCsv->isChecked()   ? ExportFormat::Csv
           : m_radVcf->isChecked() ? ExportFormat::VCard
                                   : ExportFormat::Xlsx;
}

bool CExportDlg::Gb18030() const {
    // The check box keeps its tick after the user switches away from CSV, so the format is checked
    // as well: ticking it and then choosing vCard gives false.
    return Format() == ExportFormat::Csv && m_chkGb18030->isChecked();
}

bool CExportDlg::SelectedOnly() const {
    return m_radSelected->isChecked();
}
