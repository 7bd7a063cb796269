#pragma once

#include "import/core/ImportPlan.h"
#include "import/core/KnownRecords.h"

#include <QWizardPage>

class CAccessDb;
class ImportFilePage;
class ImportMappingPage;
class QButtonGroup;
class QLabel;
class QListWidget;

// The wizard's last page, the dry run: what to do with couples already there and with values
// that cannot be read, and what the import will do then, before anything is written.
class ImportPlanPage : public QWizardPage {
    Q_OBJECT
  public:
    ImportPlanPage(CAccessDb& db, const ImportFilePage& file, const ImportMappingPage& mapping,
                   QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;
    const ImportPlan::Plan& Plan() const { return m_plan; }

  private:
    void MakePlan();

    CAccessDb& m_db;
    const ImportFilePage& m_file;
    const ImportMappingPage& m_mapping;
    QButtonGroup* m_duplicates;
    QButtonGroup* m_badValues;
    QLabel* m_summary;
    QListWidget* m_problems;
    KnownRecords m_known;
    bool m_knownRead = false;
    ImportPlan::Plan m_plan;
};
