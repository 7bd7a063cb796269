#pragma once

#include "db/server/RecordChangeFeed.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class CAccessDb;
class CRecordList;
class CRecordPanel;
class CustomerSearch;
class QShortcut;
class QWidget;

// Keeps the main window's list and editor in step with what other desks store on a shared
// server: F5 reads every listed row again, and the server's announcements bring other desks'
// inserts (at the top of the list), deletes and changes of listed rows as they happen. The row of
// a record the editor holds unsaved changes of is left as it is: the save decides. Nothing of
// this runs on the file of a single desk.
class OtherDesksFollower : public QObject {
    Q_OBJECT
  public:
    // Changes wait while a dialog runs over the window (a fill or a sort works through the rows).
    static constexpr int kModalWaitMs = 200;

    OtherDesksFollower(CAccessDb& db, CRecordList* list, CRecordPanel* panel, CustomerSearch* search,
                       QWidget* window);

    // Starts following the server the connection was opened on, F5 included.
    void Start();
    void Stop();
    // F5: every row from 列表; the selection and the editor stay.
    void RefreshList();
    // Before the selected records are deleted (RecordListSync::ConfirmDelete); always true on a
    // file.
    bool ConfirmDelete();

    RecordChangeFeed& Feed() { return m_feed; }

  private:
    void Take(const QList<RecordChange>& changes);
    // Applies what waits, unless a dialog runs over the window.
    void ApplyPending();
    void RefreshAll();
    // The editor and the search index learn what changed in the list.
    void Passed(const QStringList& changed, const QStringList& removed, const QStringList& inserted = {});
    // 编号 without the record the editor holds unsaved changes of.
    QStringList WithoutUnsaved(QStringList ids) const;

    CAccessDb& m_db;
    CRecordList* m_list;
    QPointer<CRecordPanel> m_panel; // gone once the window closes
    CustomerSearch* m_search;
    RecordChangeFeed m_feed;
    QList<RecordChange> m_pending;
    bool m_refreshWanted = false;
    QTimer m_modalWait;
    QShortcut* m_refreshKey; // owned by the window
    QMetaObject::Connection m_refreshConnection;
};
