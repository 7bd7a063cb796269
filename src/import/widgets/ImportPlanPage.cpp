/*
 * Builds the dry-run ImportPlan from the file's rows, the column mapping and two choices, then
 * shows its counts and a list of values that could not be read. initializePage reads the existing
 * records from the database each time the page is entered; MakePlan runs then and on every click
 * of a choice, each time planning against a fresh copy of those records. The page can finish only
 * when the records were read and the plan's batch is not empty; the wizard writes Plan()
 * afterwards.
 */
#include "import/widgets/ImportPlanPage.h"

#include "db/AccessDb.h"
#include "import/widgets/ImportFilePage.h"
#include "import/widgets/ImportMappingPage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A row of choices, the first one checked; ids are the choices' values.
QButtonGroup* Choices(QWidget* page, QVBoxLayout* layout, const QString& title, const QStringList& texts,
                      const QString& name) {
    auto* box = new QGroupBox(title, page);
    auto* row = new QHBoxLayout(box);
    // A button's id is its index in texts, which MakePlan casts to the ImportPlan choice, so the
    // order of the texts decides the values.
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i], box);
        button->setObjectName(name + QString::number(i));
        // The first choice starts checked, so checkedId gives a valid index before any click.
        button->setChecked(i == 0);
        group->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addWidget(box);
    return group;
}

} // namespace

ImportPlanPage::ImportPlanPage(CAccessDb& db, const ImportFilePage& file, const ImportMappingPage& mapping,
                               QWidget* parent)
    : QWizardPage(parent), m_db(db), m_file(file), m_mapping(mapping), m_summary(new QLabel(this)),
      m_problems(new QListWidget(this)) {
    setTitle("试导入");
    setSubTitle("以下是导入将做的事，现在还没有写入任何资料。");
    setFinalPage(true);
    auto* layout = new QVBoxLayout(this);
    // Ids 0, 1 and 2 stand for 跳过, 合并 and 仍然添加, in that order.
    m_duplicates = Choices(this, layout, "已有的客户（电话相同，或新郎新娘姓名都相同）",
                           {"跳过", "合并", "仍然添加"}, "m_duplicates");
    m_badValues = Choices(this, layout, "无法识别的内容", {"跳过该行", "导入该行，该字段留空"}, "m_badValues");
    m_summary->setObjectName("m_summary");
    m_problems->setObjectName("m_problems");
    layout->addWidget(m_summary);
    layout->addWidget(m_problems);
    // Any click on either group plans again with the new choice.
    connect(m_duplicates, &QButtonGroup::idClicked, this, &ImportPlanPage::MakePlan);
    connect(m_badValues, &QButtonGroup::idClicked, this, &ImportPlanPage::MakePlan);
}

void ImportPlanPage::initializePage() {
    // The records are read only once a connection is made; if either step fails, m_knownRead stays
    // false and the page stays incomplete.
    m_knownRead = EnsureConnection(m_db) && m_known.Read(m_db);
    MakePlan();
}

bool ImportPlanPage::isComplete() const {
    return m_knownRead && m_plan.batch.Size() > 0;
}

void ImportPlanPage::MakePlan() {
    // Each plan starts from the records there are: a copy, as planning adds the rows to it.
    KnownRecords known = m_known;
    // The options are the mapping, then the duplicate choice, then the bad-value choice, each read
    // at this moment.
    m_plan = ImportPlan::Make(m_file.File().rows,
                              {m_mapping.Mapping(), ImportPlan::Duplicates(m_duplicates->checkedId()),
                               ImportPlan::BadValues(m_badValues->checkedId())},
                              known);
    // The last clause appears only when rows are left out: 3 such rows add "，3 行不导入".
    m_summary->setText(QString("将新增 %1 条，合并 %2 条，跳过 %3 条重复的；%4 处内容无法识别%5。")
                           .arg(m_plan.added)
                           .arg(m_plan.merged)
                           .arg(m_plan.skipped)
                           .arg(m_plan.problems.size())
                           .arg(m_plan.badRows.isEmpty() ? QString()
                                                         : QString("，%1 行不导入").arg(m_plan.badRows.size())));
    m_problems->clear();
    for (const ImportPlan::Problem& problem : m_plan.problems)
        m_problems->addItem(QString("%1（%2）：“%3”无法识别").arg(ImportPlan::Place(problem), problem.header, problem.text));
    emit completeChanged();
}
