/*
 * Opens the history and trash dialogs over the main window, saving the editor's record first. It
 * then brings the record list, the editor and the search up to date for records those dialogs
 * restore.
 */
#include "app/HistoryCommands.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "history/HistoryDlg.h"
#include "history/Trash.h"
#include "history/TrashDlg.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "search/CustomerSearch.h"

HistoryCommands::HistoryCommands(CAccessDb& db, CRecordList* list, CRecordPanel* panel,
                                 CustomerSearch* search, QWidget* window)
    : QObject(window), m_db(db), m_list(list), m_panel(panel), m_search(search), m_window(window) {}

void HistoryCommands::ShowHistory(const QString& id) {
    QString record = id;
    if (record.isEmpty()) {
        const QList<int> rows = m_list->SelectedRows();
        if (rows.isEmpty()) {
            MessageService::Inform(m_window, "未选定记录！", ProgramInfo::ProgramName());
            return;
        }
        // Only the first selected row is used; its id column names the record.
        record = m_list->GetItemText(rows.first(), CustomerTable::COL_ID);
    }
    // What is being typed is stored first, so that the history holds it too.
    m_panel->SaveRecord();
    // The id text is read as a number, and m_hidden keeps the changes of columns this role hides
    // out of the history.
    CHistoryDlg history(&m_db, record.toLongLong(), m_hidden, m_window);
    connect(&history, &CHistoryDlg::RecordPutBack, this, &HistoryCommands::PutBack);
    history.exec();
}

void HistoryCommands::ShowTrash() {
    m_panel->SaveRecord();
    CTrashDlg trash(&m_db, m_window);
    connect(&trash, &CTrashDlg::RecordBroughtBack, this, &HistoryCommands::BroughtBack);
    trash.exec();
}

void HistoryCommands::ExpireTrash() {
    Trash::Expire(m_db, m_db.History().Now(), Trash::KeepDays());
}

void HistoryCommands::PutBack(const QString& id) {
    // A put-back record is already listed, so its row, the editor's copy and its search entry are
    // read afresh.
    RecordListSync(m_db, *m_list).Refresh({id});
    m_panel->ReloadRecord({id});
    m_search->Refresh({id});
}

void HistoryCommands::BroughtBack(const QString& id) {
    // A record brought back from the trash is not in the list yet, so it is inserted rather than
    // refreshed.
    RecordListSync(m_db, *m_list).InsertStored(id);
    m_search->Refresh({id});
}
