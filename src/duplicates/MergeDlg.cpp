/*
 * Shows two records side by side so the user can pick, for each stored field, which text the
 * merged record keeps and which record number stays. Row f of the table is stored column f. Its
 * two cells hold radio buttons in one button group with ids 0 and 1, preset from
 * DuplicateMerge::DefaultChoice. Values reads the checked id of each group in row order and hands
 * the list to DuplicateMerge::Merged. KeptId and OtherId read the two keep-number buttons.
 */
#include "duplicates/MergeDlg.h"

#include "db/core/CustomerTable.h"
#include "history/EntryTable.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

QRadioButton* ChoiceButton(const QString& text, const QString& name, QWidget* parent) {
    // An empty text shows as "（空）" so the button still has a visible label. The tooltip carries
    // the real text, which matters when a long value does not fit its cell.
    auto* button = new QRadioButton(text.isEmpty() ? QString("（空）") : text, parent);
    button->setObjectName(name);
    button->setToolTip(text);
    return button;
}

} // namespace

CMergeDlg::CMergeDlg(const MergeSide& first, const MergeSide& second, QWidget* parent)
    : QDialog(parent), m_first(first), m_second(second) {
    setObjectName("CMergeDlg");
    setWindowTitle("合并");
    const QStringList& columns = CustomerTable::StoredColumnNames();
    m_tableFields = new QTableWidget(int(columns.size()), 2, this);
    m_tableFields->setObjectName("m_tableFields");
    m_tableFields->setHorizontalHeaderLabels({"No." + first.id, "No." + second.id});
    m_tableFields->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QList<bool> takeSecond = DuplicateMerge::DefaultChoice(first, second);
    for (int f = 0; f < columns.size(); ++f) {
        m_tableFields->setVerticalHeaderItem(f, new QTableWidgetItem(FieldCaption(columns[f])));
        auto* group = new QButtonGroup(this);
        for (int side = 0; side < 2; ++side) {
            const MergeSide& record = side == 0 ? first : second;
            QRadioButton* button = ChoiceButton(record.values.value(f),
                                                QString("m_choice%1_%2").arg(f).arg(side), m_tableFields);
            group->addButton(button, side);
            m_tableFields->setCellWidget(f, side, button);
        }
        // One button of each exclusive group is checked from the start, so checkedId in Values is
        // always 0 or 1.
        group->button(takeSecond.value(f) ? 1 : 0)->setChecked(true);
        m_choices.append(group);
    }
    // The record entered first keeps its number unless the user says otherwise.
    m_keepFirst = new QRadioButton("保留编号 No." + first.id, this);
    m_keepFirst->setObjectName("m_keepFirst");
    m_keepSecond = new QRadioButton("保留编号 No." + second.id, this);
    m_keepSecond->setObjectName("m_keepSecond");
    (first.id.toLongLong() <= second.id.toLongLong() ? m_keepFirst : m_keepSecond)->setChecked(true);
    auto* keep = new QHBoxLayout;
    keep->addWidget(m_keepFirst);
    keep->addWidget(m_keepSecond);
    keep->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* merge = buttons->addButton("合并", QDialogButtonBox::AcceptRole);
    merge->setObjectName("m_buttonMerge");
    buttons->addButton("取消", QDialogButtonBox::RejectRole)->setObjectName("m_buttonCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("每一项选择合并后保留的内容；另一条记录将移入回收站。", this));
    layout->addWidget(m_tableFields);
    layout->addLayout(keep);
    layout->addWidget(buttons);
    resize(720, 560);
}

QStringList CMergeDlg::Values() const {
    QList<bool> takeSecond;
    for (const QButtonGroup* group : m_choices)
        takeSecond.append(group->checkedId() == 1);
    return DuplicateMerge::Merged(m_first, m_second, takeSecond);
}

QString CMergeDlg::KeptId() const {
    // Exactly one keep button is checked, so KeptId and OtherId name different records.
    return m_keepFirst->isChecked() ? m_first.id : m_second.id;
}

QString CMergeDlg::OtherId() const {
    return m_keepFirst->isChecked() ? m_second.id : m_first.id;
}

QRadioButton* CMergeDlg::Choice(int field, int side) const {
    // Returns null when the cell holds no widget, as for a field or side outside the table.
    return qobject_cast<QRadioButton*>(m_tableFields->cellWidget(field, side));
}
