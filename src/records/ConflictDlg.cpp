/*
 * Lays out one grid row per conflicting field, inside a scroll area: its caption, the value read,
 * and a radio pair for the other desk's and this desk's values. Each row's button group reports
 * clicks to EnableSave. The dialog ends only through its two buttons, and exec() returns
 * SaveChosen or TakeTheirs. After that, ChosenValues lays the chosen values over the merged ones
 * at the field positions listed in the merge's conflicts.
 */
#include "records/ConflictDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// These are the button ids within each group and also the offset from grid column 2, so theirs
// goes in column 2 and own in column 3.
enum Choice { kTheirs = 0, kOwn = 1 };

QLabel* HeaderLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

CConflictDlg::CConflictDlg(const QStringList& captions, const RecordBase& base, const QStringList& theirs,
                           const QStringList& own, const RecordMerge& merge, QWidget* parent)
    : QDialog(parent), m_theirs(theirs), m_own(own), m_merged(merge.values), m_fields(merge.conflicts) {
    setObjectName("CConflictDlg");
    setWindowTitle("记录已被其他电脑修改");
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* intro = new QLabel("在您修改这条记录时，另一台电脑也修改了下列各项。\n"
                             "请为每一项选择要保存的内容（其他各项已合并）：",
                             this);

    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->addWidget(HeaderLabel("项目", fields), 0, 0);
    grid->addWidget(HeaderLabel("原来的内容", fields), 0, 1);
    grid->addWidget(HeaderLabel("其他电脑保存的内容", fields), 0, 2);
    grid->addWidget(HeaderLabel("您的内容", fields), 0, 3);
    // Grid rows start at 1, under the header row. m_choices gets one group per conflict, in the
    // same order as m_fields, and ChosenValues relies on that order.
    for (int line = 1; line <= m_fields.size(); ++line) {
        const int i = m_fields[line - 1];
        auto* group = new QButtonGroup(this);
        m_choices.append(group);
        // value() gives an empty text for an index beyond a list instead of failing.
        grid->addWidget(new QLabel(captions.value(i) + "：", fields), line, 0, Qt::AlignTop);
        auto* was = new QLabel(base.stored.value(i), fields);
        was->setObjectName("m_labelBase_" + captions.value(i));
        grid->addWidget(was, line, 1, Qt::AlignLeft | Qt::AlignTop);
        for (const auto& [choice, text, name] : {std::tuple{kTheirs, theirs.value(i), "m_radioTheirs_"},
                                                 std::tuple{kOwn, own.value(i), "m_radioOwn_"}}) {
            auto* radio = new QRadioButton(text, fields);
            radio->setObjectName(name + captions.value(i));
            group->addButton(radio, choice);
            grid->addWidget(radio, line, 2 + choice, Qt::AlignLeft | Qt::AlignTop);
        }
        connect(group, &QButtonGroup::idClicked, this, &CConflictDlg::EnableSave);
    }
    for (int column = 1; column <= 3; ++column)
        grid->setColumnStretch(column, 1);
    // The stretch row below the last field keeps the rows at the top when the area is taller than
    // they are.
    grid->setRowStretch(int(m_fields.size()) + 1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    m_buttonSaveChosen = new QPushButton("保存所选内容(&S)", this);
    m_buttonSaveChosen->setObjectName("m_buttonSaveChosen");
    m_buttonTakeTheirs = new QPushButton("采用其他电脑的记录(&T)", this);
    m_buttonTakeTheirs->setObjectName("m_buttonTakeTheirs");
    // Neither button becomes the default, so Enter presses neither.
    for (QPushButton* button : {m_buttonSaveChosen, m_buttonTakeTheirs})
        button->setAutoDefault(false);
    // This runs before any choice is made, so with conflicts the save button starts disabled. With
    // none it starts enabled, since all_of over an empty list is true.
    EnableSave();
    connect(m_buttonSaveChosen, &QPushButton::clicked, this, [this] { done(SaveChosen); });
    connect(m_buttonTakeTheirs, &QPushButton::clicked, this, [this] { done(TakeTheirs); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonSaveChosen);
    buttons->addWidget(m_buttonTakeTheirs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    // The height starts at 140, grows by 34 per conflict and stops at 480: three conflicts give
    // 242, and ten or more give 480.
    resize(680, std::min(480, 140 + 34 * int(m_fields.size())));
}

// Saving is possible once every field in conflict has a choice.
void CConflictDlg::EnableSave() {
    m_buttonSaveChosen->setEnabled(std::all_of(m_choices.cbegin(), m_choices.cend(),
                                               [](const QButtonGroup* g) { return g->checkedId() >= 0; }));
}

QStringList CConflictDlg::ChosenValues() const {
    QStringList values = m_merged;
    for (int k = 0; k < m_fields.size(); ++k)
        values[m_fields[k]] = (m_choices[k]->checkedId() == kOwn ? m_own : m_theirs).value(m_fields[k]);
    return values;
}
