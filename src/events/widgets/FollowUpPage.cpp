/*
 * Edits the follow-up rules in a two-column table of name and days. Load() reads the stored rules
 * on a connection of its own and adds one row each. If they cannot be read, the save button stays
 * off, so an empty table cannot replace them. OnSave() checks every row through TypedRules(),
 * writes through the shared connection and then sets the change flag to 1.
 */
#include "events/widgets/FollowUpPage.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "events/core/EventMarks.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

enum RuleColumn { COL_NAME, COL_DAYS };

} // namespace

CFollowUpPage::CFollowUpPage(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : QWidget(parent), m_pChanged(pChanged), m_pDb(pDb) {
    CreateControls();
    Load();
}

void CFollowUpPage::CreateControls() {
    m_tableRules = new QTableWidget(0, 2, this);
    m_tableRules->setObjectName("m_tableRules");
    m_tableRules->setHorizontalHeaderLabels({"名称", "天数"});
    m_tableRules->horizontalHeader()->setSectionResizeMode(COL_NAME, QHeaderView::Stretch);
    m_tableRules->verticalHeader()->hide();
    const auto button = [this](const QString& text, const char* name) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setAutoDefault(false);
        return made;
    };
    m_buttonAdd = button("添加", "m_buttonAdd");
    m_buttonRemove = button("删除", "m_buttonRemove");
    m_buttonSave = button("保存", "m_buttonSave");
    auto* layout = new QGridLayout(this);
    // The table spans four grid rows; row 2 stays empty, setting Save apart from Add and Remove.
    layout->addWidget(m_tableRules, 0, 0, 4, 1);
    layout->addWidget(m_buttonAdd, 0, 1);
    layout->addWidget(m_buttonRemove, 1, 1);
    layout->addWidget(m_buttonSave, 3, 1);
    connect(m_buttonAdd, &QPushButton::clicked, this, [this] {
        AddRow({});
        // The new row is made current so typing starts in its name cell.
        m_tableRules->setCurrentCell(m_tableRules->rowCount() - 1, COL_NAME);
    });
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current, and then nothing is removed.
        if (m_tableRules->currentRow() >= 0)
            m_tableRules->removeRow(m_tableRules->currentRow());
    });
    connect(m_buttonSave, &QPushButton::clicked, this, &CFollowUpPage::OnSave);
}

// Rules that cannot be read leave the page empty and its save off; the connection has said why.
void CFollowUpPage::Load() {
    std::vector<FollowUpRule> rules;
    QString error;
    std::unique_ptr<DbConnection> reader;
    // A reader is opened only when the main connection is, and from its source.
    if (EnsureConnection(*m_pDb))
        reader = OpenDataSource(m_pDb->Source(), &error);
    if (!reader || !EventMarks::ReadFollowUps(*reader, rules)) {
        m_buttonSave->setEnabled(false);
        return;
    }
    for (const FollowUpRule& rule : rules)
        AddRow(rule);
}

void CFollowUpPage::AddRow(const FollowUpRule& rule) {
    const int row = m_tableRules->rowCount();
    m_tableRules->insertRow(row);
    m_tableRules->setItem(row, COL_NAME, new QTableWidgetItem(rule.name));
    m_tableRules->setItem(row, COL_DAYS,
                          new QTableWidgetItem(rule.days > 0 ? QString::number(rule.days) : ""));
}

std::optional<std::vector<FollowUpRule>> CFollowUpPage::TypedRules() {
    std::vector<FollowUpRule> rules;
    for (int row = 0; row < m_tableRules->rowCount(); ++row) {
        // AddRow sets both items on every row; a blank row fails the check below.
        const QString name = m_tableRules->item(row, COL_NAME)->text().trimmed();
        bool number = false;
        const int days = m_tableRules->item(row, COL_DAYS)->text().trimmed().toInt(&number);
        // "14" passes. "0", "3651", "十四" or an empty cell stops the save at that row, and nothing
        // is written.
        if (name.isEmpty() || !number || days < 1 || days > kMaxDays) {
            MessageService::Inform(
                this, QString("第%1行：名称不能为空，天数为1到%2的整数。").arg(row + 1).arg(kMaxDays),
                ProgramInfo::ProgramName());
            return std::nullopt;
        }
        rules.push_back({name, days});
    }
    return rules;
}

void CFollowUpPage::OnSave() {
    const std::optional<std::vector<FollowUpRule>> rules = TypedRules();
    if (!rules || !EnsureConnection(*m_pDb) || !EventMarks::WriteFollowUps(*m_pDb, *rules))
        return;
    *m_pChanged = 1;
    MessageService::Inform(this, "保存成功！", ProgramInfo::ProgramName());
}
