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

enum Choice { kTheirs = 0, kOwn = 1 };

QLabel* HeaderLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

CConflictDlg::CConflictDlg(const QStringList& captions, const QStringList& theirs, const QStringList& own,
                           QWidget* parent)
    : QDialog(parent), m_theirs(theirs), m_own(own) {
    setObjectName("CConflictDlg");
    setWindowTitle("记录已被其他电脑修改");
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* intro = new QLabel("在您修改这条记录时，另一台电脑已经保存了它。\n"
                             "请为下列每一项选择要保存的内容：",
                             this);

    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->addWidget(HeaderLabel("项目", fields), 0, 0);
    grid->addWidget(HeaderLabel("其他电脑保存的内容", fields), 0, 1);
    grid->addWidget(HeaderLabel("您的内容", fields), 0, 2);
    for (int i = 0; i < captions.size(); ++i) {
        if (theirs.value(i) == own.value(i))
            continue;
        const int line = int(m_fields.size()) + 1;
        m_fields.append(i);
        auto* group = new QButtonGroup(this);
        m_choices.append(group);
        grid->addWidget(new QLabel(captions[i] + "：", fields), line, 0, Qt::AlignTop);
        for (const auto& [choice, text, name] : {std::tuple{kTheirs, theirs.value(i), "m_radioTheirs_"},
                                                 std::tuple{kOwn, own.value(i), "m_radioOwn_"}}) {
            auto* radio = new QRadioButton(text, fields);
            radio->setObjectName(name + captions[i]);
            group->addButton(radio, choice);
            grid->addWidget(radio, line, 1 + choice, Qt::AlignLeft | Qt::AlignTop);
        }
        group->button(kOwn)->setChecked(true);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(int(m_fields.size()) + 1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    m_buttonSaveChosen = new QPushButton("保存所选内容(&S)", this);
    m_buttonSaveChosen->setObjectName("m_buttonSaveChosen");
    m_buttonTakeTheirs = new QPushButton("采用其他电脑的记录(&T)", this);
    m_buttonTakeTheirs->setObjectName("m_buttonTakeTheirs");
    for (QPushButton* button : {m_buttonSaveChosen, m_buttonTakeTheirs})
        button->setAutoDefault(false);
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
    resize(560, std::min(480, 140 + 34 * int(m_fields.size())));
}

QStringList CConflictDlg::ChosenValues() const {
    QStringList values = m_theirs;
    for (int k = 0; k < m_fields.size(); ++k)
        if (m_choices[k]->checkedId() == kOwn)
            values[m_fields[k]] = m_own[m_fields[k]];
    return values;
}
