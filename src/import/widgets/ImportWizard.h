#pragma once

#include <QWizard>

#include <functional>

class CAccessDb;
class ImportFilePage;
class ImportPlanPage;

// "导入客户资料...": a studio's old spreadsheet brought in as customer records. File and encoding,
// columns to fields, the dry run; "导入" then writes the plan as one step of the history with a
// progress bar whose "取消" leaves the data as it was.
class CImportWizard : public QWizard {
    Q_OBJECT
  public:
    CImportWizard(CAccessDb& db, QWidget* parent = nullptr);

    // Runs just before the first write (the restore point).
    std::function<void()> beforeWrite;
    // The records the import added and merged into, once it is done.
    int Added() const;
    int Merged() const;

    void accept() override;

  private:
    // 1 written, 0 failed (the connection has said why), -1 cancelled.
    int Write();

    CAccessDb& m_db;
    ImportFilePage* m_filePage;
    ImportPlanPage* m_planPage;
};
