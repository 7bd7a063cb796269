/*
 * Chains three pages by reference: the mapping page reads the file page, and the plan page reads
 * both. Pressing "导入" writes the plan's batch to the database under a progress dialog; the wizard
 * closes only after a complete write. A cancelled write is reported and the wizard stays open, as
 * it does after a failure, which the connection has already explained. Added and Merged give the
 * counts of the last plan made.
 */
#include "import/widgets/ImportWizard.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "import/widgets/ImportFilePage.h"
#include "import/widgets/ImportMappingPage.h"
#include "import/widgets/ImportPlanPage.h"

#include <QApplication>
#include <QProgressDialog>

CImportWizard::CImportWizard(CAccessDb& db, QWidget* parent)
    : QWizard(parent), m_db(db), m_filePage(new ImportFilePage(this)) {
    setObjectName("CImportWizard");
    setWindowTitle("导入客户资料");
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::NextButton, "下一步 >");
    setButtonText(QWizard::BackButton, "< 上一步");
    setButtonText(QWizard::FinishButton, "导入");
    setButtonText(QWizard::CancelButton, "取消");
    auto* mappingPage = new ImportMappingPage(*m_filePage, this);
    m_planPage = new ImportPlanPage(db, *m_filePage, *mappingPage, this);
    addPage(m_filePage);
    addPage(mappingPage);
    addPage(m_planPage);
    resize(760, 520);
}

int CImportWizard::Added() const {
    return m_planPage->Plan().added;
}

int CImportWizard::Merged() const {
    return m_planPage->Plan().merged;
}

void CImportWizard::accept() {
    // Runs before every write attempt, including one that later fails or is cancelled.
    if (beforeWrite)
        beforeWrite();
    switch (Write()) {
    case 1:
        QWizard::accept();
        break;
    case -1:
        MessageService::Inform(this, "导入已取消，没有写入任何资料。", ProgramInfo::ProgramName());
        break;
    default:
        break;
    }
}

int CImportWizard::Write() {
    const CustomerBatch& batch = m_planPage->Plan().batch;
    // The bar runs from 0 to the batch's size, and a minimum duration of 0 shows it at once.
    QProgressDialog progress("正在导入客户资料...", "取消", 0, int(batch.Size()), this);
    progress.setObjectName("m_progress");
    progress.setWindowTitle("导入客户资料");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // No connection counts as a failure, leaving the wizard open.
    if (!EnsureConnection(m_db))
        return 0;
    // After each step the bar moves, processEvents lets the "取消" button be clicked, and returning
    // false asks WriteBatch to stop.
    return m_db.WriteBatch(batch, nullptr, [&](qsizetype done) {
        progress.setValue(int(done));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
}
