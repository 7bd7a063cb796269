/*
 * Runs the import wizard and the undo of the last import for the main window. A restore point is
 * taken before either one writes, and the reload callback is called afterwards. Both save the
 * editor's record first while the editor still exists.
 */
#include "app/ImportCommands.h"

#include "autobackup/AutoBackup.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "history/core/ChangeRecorder.h"
#include "import/core/ImportUndo.h"
#include "import/widgets/ImportWizard.h"
#include "records/RecordPanel.h"

ImportCommands::ImportCommands(CAccessDb& db, CRecordPanel* panel, AutoBackup* backups,
                               std::function<void()> reload, QWidget* window)
    : QObject(window), m_db(db), m_panel(panel), m_backups(backups), m_reload(std::move(reload)),
      m_window(window) {}

void ImportCommands::Import() {
    if (m_panel)
        m_panel->SaveRecord();
    CImportWizard wizard(m_db, m_window);
    // The restore point is handed to the wizard as beforeWrite instead of being taken here.
    wizard.beforeWrite = [this] { m_backups->TakeRestorePoint("导入前"); };
    if (wizard.exec() != QDialog::Accepted)
        return;
    m_reload();
    MessageService::Inform(m_window,
                           QString("导入完成：新增 %1 条，合并 %2 条。").arg(wizard.Added()).arg(wizard.Merged()),
                           ProgramInfo::ProgramName());
}

void ImportCommands::UndoImport() {
    if (m_panel)
        m_panel->SaveRecord();
    bool failed = false;
    // Without a connection LastImport is not asked, and the case is treated as having no import to
    // undo. A failed read sets `failed` and ends without another message.
    const std::optional<QString> step = EnsureConnection(m_db) ? ImportUndo::LastImport(m_db, &failed) : std::nullopt;
    if (failed)
        return;
    if (!step) {
        MessageService::Inform(m_window, "没有可以撤销的导入。", ProgramInfo::ProgramName());
        return;
    }
    const std::optional<CustomerBatch> undo = ImportUndo::Plan(m_db, *step);
    // When no plan can be made, the undo ends without a message.
    if (!undo)
        return;
    if (!MessageService::Confirm(m_window,
                                 QString("撤销最近一次导入：删除它新增的 %1 条记录，合并过的 %2 条记录恢复原样。")
                                     .arg(undo->removals.size())
                                     .arg(undo->updates.size()),
                                 ProgramInfo::ProgramName()))
        return;
    m_backups->TakeRestorePoint("撤销导入前");
    // The list, search and editor are reloaded only when the write returns 1.
    if (m_db.WriteBatch(*undo, nullptr) == 1)
        m_reload();
}
