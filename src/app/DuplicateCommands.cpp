/*
 * Connects the duplicate note and the merge command to the database, the record list, the editor
 * panel and the search. Both paths first save the record being edited through the panel, then read
 * or change records in the database. Afterwards they bring the list, the panel and the search back
 * in step with it.
 */
#include "app/DuplicateCommands.h"

#include "autobackup/AutoBackup.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "duplicates/DuplicateMerge.h"
#include "duplicates/DuplicateNote.h"
#include "duplicates/MergeDlg.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "search/CustomerSearch.h"

DuplicateCommands::DuplicateCommands(CAccessDb& db, CRecordList* list, CRecordPanel* panel,
                                     CustomerSearch* search, AutoBackup* backups, QWidget* window)
    : QObject(window), m_db(db), m_list(list), m_panel(panel), m_search(search), m_backups(backups),
      m_window(window), m_note(new DuplicateNote(panel, list, search)) {
    // A link followed in the note is handled by ShowRecord.
    connect(m_note, &DuplicateNote::ShowRecord, this, &DuplicateCommands::ShowRecord);
}

void DuplicateCommands::ShowRecord(const QString& id) {
    // Saving first writes any unsaved edits before the selection moves to another record.
    m_panel->SaveRecord();
    if (m_list->FindRow(id) < 0)
        RecordListSync(m_db, *m_list).InsertStored(id);
    const int row = m_list->FindRow(id);
    if (row < 0)
        return;
    m_list->SelectOnly(row);
    m_list->SetSelectionMark(row);
    m_list->scrollTo(m_list->model()->index(row, 0));
    m_panel->ShowSelectedRecord();
}

void DuplicateCommands::Merge() {
    const QList<int> rows = m_list->SelectedRows();
    if (rows.size() != 2) {
        MessageService::Inform(m_window, "请选定要合并的两条记录。", ProgramInfo::ProgramName());
        return;
    }
    m_panel->SaveRecord();
    MergeSide first;
    MergeSide second;
    // The second selected row fills the dialog's first side and the first row fills its second. A
    // failed connection or a failed read of either record ends the merge here.
    if (!EnsureConnection(m_db) ||
        !DuplicateMerge::Read(m_db, m_list->GetItemText(rows[1], CustomerTable::COL_ID), first) ||
        !DuplicateMerge::Read(m_db, m_list->GetItemText(rows[0], CustomerTable::COL_ID), second))
        return;
    CMergeDlg merge(first, second, m_window);
    if (merge.exec() != QDialog::Accepted)
        return;
    // The restore point is taken only after the merge is accepted and before the database is
    // changed.
    m_backups->TakeRestorePoint("合并前");
    const QString kept = merge.KeptId();
    const QString other = merge.OtherId();
    // Apply must report exactly 1. Any other result leaves the list, the panel and the search as
    // they were.
    if (DuplicateMerge::Apply(m_db, kept, other, merge.Values()) != 1)
        return;
    RecordListSync sync(m_db, *m_list);
    sync.Refresh({kept, other});
    m_panel->ReloadRecord({kept});
    // The record merged away is removed from the panel, while the kept one is reloaded.
    m_panel->RecordsGone({other});
    m_search->Refresh({kept, other});
}
