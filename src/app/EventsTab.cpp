#include "app/EventsTab.h"

#include "app/MainDlg.h"
#include "app/OtherDesksFollower.h"
#include "events/widgets/EventsPanel.h"
#include "events/widgets/LunarBirthdayBox.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"

#include <QTabWidget>

EventsTab::EventsTab(CMainDlg* window)
    : QObject(window), m_window(window), m_panel(new CEventsPanel(&window->Database(), window)),
      m_lunarBox(new LunarBirthdayBox(window->RecordPanel(), &window->Database())) {
    m_panel->setObjectName("m_eventsPanel");
    m_panel->hide();
    connect(m_panel, &CEventsPanel::RecordWanted, this, &EventsTab::ShowInEditor);
    connect(m_panel, &CEventsPanel::LabelsWanted, this, &EventsTab::PrintLabels);
    // Other desks' changes show in the list of events as they show in the record list; a burst
    // of them is read once.
    m_otherDesks.setSingleShot(true);
    m_otherDesks.setInterval(kOtherDesksWaitMs);
    connect(&m_otherDesks, &QTimer::timeout, this, [this] {
        if (m_panel->isVisible())
            m_panel->Refresh();
    });
    RecordChangeFeed& feed = window->Follower()->Feed();
    connect(&feed, &RecordChangeFeed::Changed, &m_otherDesks, qOverload<>(&QTimer::start));
    connect(&feed, &RecordChangeFeed::Resumed, &m_otherDesks, qOverload<>(&QTimer::start));
}

void EventsTab::Show(bool shown) {
    m_panel->setVisible(shown);
    if (shown) {
        m_panel->raise();
        m_panel->Refresh();
    }
}

void EventsTab::SetUser(const QString& user) {
    m_panel->SetUser(user);
}

void EventsTab::Reconnect() {
    m_panel->Reconnect();
    m_lunarBox->Reconnect();
}

bool EventsTab::SelectRecords(const QStringList& ids) {
    CRecordList* list = m_window->List();
    RecordListSync sync(m_window->Database(), *list);
    for (const QString& id : ids)
        sync.InsertStored(id);
    list->RestoreSelection({ids, ids.first()});
    const int mark = list->GetSelectionMark();
    if (mark < 0)
        return false;
    list->scrollTo(list->model()->index(mark, 0));
    return true;
}

// A change typed into the editor is written before the list's rows move.
void EventsTab::ShowInEditor(const QString& id) {
    m_window->RecordPanel()->SaveRecord();
    if (!SelectRecords({id}))
        return;
    m_window->Tabs()->setCurrentIndex(0);
    m_window->RefreshPanelsFromSelection();
}

// The labels are the record list's own: the selected rows' home addresses.
void EventsTab::PrintLabels(const QStringList& ids) {
    m_window->RecordPanel()->SaveRecord();
    if (SelectRecords(ids))
        m_window->OnCommand(CMainDlg::ID_PRINT);
}
