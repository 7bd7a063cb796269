/*
 * Brings other desks' record changes on a shared server into the list, the editor and the search
 * index. Feed batches collect in m_pending and F5 sets m_refreshWanted. ApplyPending works both
 * off unless a dialog other than the main window is modal; in that case the single-shot timer
 * calls it again later. Inserts go through RecordListSync, deletes drop the row, and updates are
 * read in a single Refresh, after which Passed reports to the editor and the search index.
 */
#include "app/OtherDesksFollower.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "search/CustomerSearch.h"

#include <QApplication>
#include <QShortcut>

#include <utility>

OtherDesksFollower::OtherDesksFollower(CAccessDb& db, CRecordList* list, CRecordPanel* panel,
                                       CustomerSearch* search, QWidget* window)
    : QObject(window), m_db(db), m_list(list), m_panel(panel), m_search(search), m_feed(this),
      m_refreshKey(new QShortcut(QKeySequence(Qt::Key_F5), window)) {
    m_refreshKey->setObjectName("m_shortcutRefresh");
    connect(&m_feed, &RecordChangeFeed::Changed, this, &OtherDesksFollower::Take);
    // Changes made while the connection was down were not heard: every row is read again.
    connect(&m_feed, &RecordChangeFeed::Resumed, this, &OtherDesksFollower::RefreshList);
    // Single-shot, because ApplyPending restarts it for as long as a dialog stays up, so it
    // retries every kModalWaitMs until none is up.
    m_modalWait.setSingleShot(true);
    m_modalWait.setInterval(kModalWaitMs);
    connect(&m_modalWait, &QTimer::timeout, this, &OtherDesksFollower::ApplyPending);
}

void OtherDesksFollower::Start() {
    if (!m_db.ServerMode())
        return;
    m_feed.Start(m_db.Source());
    // The guard keeps a second Start from connecting F5 twice, which would refresh twice per key
    // press.
    if (!m_refreshConnection)
        m_refreshConnection = connect(m_refreshKey, &QShortcut::activated, this, &OtherDesksFollower::RefreshList);
}

// F5 reads nothing more once the window ends: its panels are on their way out.
void OtherDesksFollower::Stop() {
    disconnect(m_refreshConnection);
    m_feed.Stop();
    m_modalWait.stop();
    // Queued changes are dropped rather than applied, since the list is on its way out.
    m_pending.clear();
    m_refreshWanted = false;
}

void OtherDesksFollower::RefreshList() {
    if (!m_db.ServerMode())
        return;
    m_refreshWanted = true;
    ApplyPending();
}

void OtherDesksFollower::RefreshAll() {
    m_panel->SaveRecord();
    QStringList ids;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        ids.append(m_list->GetItemText(row, CustomerTable::COL_ID));
    // The refresh may rewrite or drop rows, so the selection is kept first and put back
    // afterwards.
    const CRecordList::KeptSelection kept = m_list->KeepSelection();
    const RecordListSync::Outcome outcome = RecordListSync(m_db, *m_list).Refresh(WithoutUnsaved(ids));
    m_list->RestoreSelection(kept);
    Passed(outcome.changed, outcome.removed);
}

bool OtherDesksFollower::ConfirmDelete() {
    // With no server, or no editor left, nothing can have changed under the user, so the delete
    // goes ahead.
    if (!m_db.ServerMode() || !m_panel)
        return true;
    RecordListSync::Outcome outcome;
    const bool agreed =
        RecordListSync(m_db, *m_list).ConfirmDelete(qobject_cast<QWidget*>(parent()), &outcome);
    Passed(outcome.changed, outcome.removed);
    return agreed;
}

void OtherDesksFollower::Take(const QList<RecordChange>& changes) {
    m_pending += changes;
    ApplyPending();
}

void OtherDesksFollower::ApplyPending() {
    if (!m_panel || (m_pending.isEmpty() && !m_refreshWanted))
        return;
    // Changes wait while a dialog over the window is open; the main window itself runs modally.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != parent()) {
        m_modalWait.start();
        return;
    }
    // Queued changes are still applied after a full refresh, because it reads only ids that are
    // already listed.
    if (std::exchange(m_refreshWanted, false))
        RefreshAll();
    if (m_pending.isEmpty())
        return;
    RecordListSync sync(m_db, *m_list);
    QStringList inserted;
    QStringList removed;
    QStringList updated;
    for (const RecordChange& change : std::exchange(m_pending, {})) {
        const QString id = QString::number(change.id);
        switch (change.kind) {
        case RecordChange::Kind::Insert:
            // Only ids that InsertStored actually added are reported as inserted.
            if (sync.InsertStored(id))
                inserted.append(id);
            break;
        case RecordChange::Kind::Delete:
            // A delete for an id that is not listed is ignored.
            if (const int row = m_list->FindRow(id); row >= 0) {
                m_list->DeleteItem(row);
                removed.append(id);
            }
            break;
        case RecordChange::Kind::Update:
            // Updates are only collected here. For example, two updates of id 7 and one of id 9
            // give Refresh the list 7, 7, 9.
            updated.append(id);
            break;
        }
    }
    const RecordListSync::Outcome outcome = sync.Refresh(WithoutUnsaved(updated));
    Passed(outcome.changed, removed + outcome.removed, inserted);
}

void OtherDesksFollower::Passed(const QStringList& changed, const QStringList& removed,
                                const QStringList& inserted) {
    m_panel->ReloadRecord(changed);
    m_panel->RecordsGone(removed);
    m_search->Refresh(inserted + changed + removed);
}

QStringList OtherDesksFollower::WithoutUnsaved(QStringList ids) const {
    // Only the shown record is dropped, and only while it has unsaved edits; removeAll takes out
    // every copy of it.
    if (m_panel->Dirty())
        ids.removeAll(m_panel->RecordOnShow());
    return ids;
}
