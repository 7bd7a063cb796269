/*
 * Builds a prompt of up to three line edits, each limited by a LimitedTextValidator to kMaxBytes,
 * and shows only the fields that the field count and the repeat label call for. Callers set the
 * public presets and options and then call DoModal, which applies them through OnInitDialog before
 * exec. accept checks in this order: empty fields, whether the repeat matches, and the byte limit.
 * Only then does it close with Accepted, with the results already stored.
 */
#include "users/NamePasswordDlg.h"

#include "common/widgets/LimitedTextValidator.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "common/core/TextCodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* LimitedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The validator is parented to the edit and deleted with it. It limits typed text, while
    // FitsLimit catches preset text that is longer.
    new LimitedTextValidator(CNamePasswordDlg::kMaxBytes, CharFilter::SingleLine, edit);
    return edit;
}

QLabel* RightAlignedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CNamePasswordDlg::CNamePasswordDlg(const QString& label1, const QString& label2, const QString& caption,
                                   const QString& okText, int fieldCount, QWidget* parent)
    : QDialog(parent), m_fieldCount(fieldCount) {
    setObjectName("CNamePasswordDlg");
    setWindowTitle(caption);
    m_buttonOk = new QPushButton(okText, this);
    m_buttonOk->setObjectName("m_buttonOk");
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton("取消", this);
    m_buttonCancel->setObjectName("m_buttonCancel");
    m_labelFirst = RightAlignedLabel("m_labelFirst", this);
    m_labelFirst->setText(label1);
    m_editFirst = LimitedEdit("m_editFirst", this);
    m_labelSecond = RightAlignedLabel("m_labelSecond", this);
    m_labelSecond->setText(label2);
    m_editSecond = LimitedEdit("m_editSecond", this);
    m_editSecond->setEchoMode(QLineEdit::Password);
    m_labelRepeat = RightAlignedLabel("m_labelRepeat", this);
    m_editRepeat = LimitedEdit("m_editRepeat", this);
    m_editRepeat->setEchoMode(QLineEdit::Password);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_labelFirst, 0, 0);
    layout->addWidget(m_editFirst, 0, 1);
    layout->addWidget(m_labelSecond, 1, 0);
    layout->addWidget(m_editSecond, 1, 1);
    layout->addWidget(m_labelRepeat, 2, 0);
    layout->addWidget(m_editRepeat, 2, 1);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the first field room for about 24 average characters. The fixed-size constraint then
    // keeps the dialog at its layout's size.
    m_editFirst->setMinimumWidth(fontMetrics().averageCharWidth() * 24);

    // The tab order starts at the OK button, which is also where OnInitDialog puts the focus.
    setTabOrder(m_buttonOk, m_buttonCancel);
    setTabOrder(m_buttonCancel, m_editFirst);
    setTabOrder(m_editFirst, m_editSecond);
    setTabOrder(m_editSecond, m_editRepeat);
    connect(m_buttonOk, &QPushButton::clicked, this, &CNamePasswordDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CNamePasswordDlg::reject);
}

int CNamePasswordDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CNamePasswordDlg::OnInitDialog() {
    // Any count below 2, including 0 or a negative value, shows only the first field.
    const bool twoFields = m_fieldCount >= 2;
    m_labelSecond->setVisible(twoFields);
    m_editSecond->setVisible(twoFields);
    // The repeat field needs both a second field and a label. Its text is cleared on every run, so
    // an earlier attempt leaves nothing in it.
    const bool repeated = twoFields && !m_repeatLabel.isEmpty();
    m_labelRepeat->setText(m_repeatLabel);
    m_labelRepeat->setVisible(repeated);
    m_editRepeat->setVisible(repeated);
    m_editRepeat->clear();
    m_editFirst->setEchoMode(m_maskFirst ? QLineEdit::Password : QLineEdit::Normal);
    // A preset (a name being renamed) is shown whole, even beyond what typing allows.
    SetTextWhole(m_editFirst, m_initial1);
    SetTextWhole(m_editSecond, m_initial2);
    m_buttonOk->setFocus();
}

void CNamePasswordDlg::accept() {
    const QString first = m_editFirst->text();
    const QString second = m_editSecond->text();
    // The repeat field counts only when OnInitDialog made it visible.
    const bool repeated = m_editRepeat->isVisibleTo(this);
    // The second field is required only with two or more fields. For example, with fieldCount 1 an
    // empty hidden second field passes.
    if (first.isEmpty() || (m_fieldCount >= 2 && second.isEmpty()) ||
        (repeated && m_editRepeat->text().isEmpty())) {
        MessageService::Inform(this, "输入不能为空 ！           ", ProgramInfo::ProgramName());
        return;
    }
    if (repeated && m_editRepeat->text() != second) {
        MessageService::Inform(this, "两次输入的密码不一致！", ProgramInfo::ProgramName());
        // Only the repeat is cleared. The second field keeps its text, and the user types the
        // repeat again.
        m_editRepeat->clear();
        m_editRepeat->setFocus();
        return;
    }
    // The results are set before the length check, so a refused long preset leaves them set while
    // the dialog stays open.
    m_result1 = first;
    m_result2 = second;
    // Only a preset text can be too long; a hidden field is never held against the user.
    if (!FitsLimit(m_editFirst) || (m_fieldCount >= 2 && !FitsLimit(m_editSecond)))
        return;
    QDialog::accept();
}

bool CNamePasswordDlg::FitsLimit(QLineEdit* field) {
    // Length is counted in GB18030 bytes, not characters. Five common Chinese characters take two
    // bytes each, 10 bytes in all, and fit. Six take 12 and are refused.
    if (TextCodec::Gb18030Length(field->text()) <= kMaxBytes)
        return true;
    MessageService::Show(this, {QString("“请填入不多于%1个的字符。”").arg(kMaxBytes),
                                ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
    // Selecting the whole text lets the next typing replace it.
    field->setFocus();
    field->selectAll();
    return false;
}
