#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class CEventsPanel;
class CMainDlg;
class LunarBirthdayBox;

// The main window's third tab "近期安排" and what ties it to the window: the events panel, the
// editor's lunar-birthday box, the records an event asks for in the list and editor, and
// other desks' changes on a shared server.
class EventsTab : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTabIndex = 2;
    static constexpr int kOtherDesksWaitMs = 300;

    // Built with the window's other panels; owned by the window.
    explicit EventsTab(CMainDlg* window);

    CEventsPanel* Panel() const { return m_panel; }
    // Shows the panel and lists the events afresh, or hides it.
    void Show(bool shown);
    void SetUser(const QString& user);
    // The data was opened anew (a restore, another mirror or server): read it afresh.
    void Reconnect();

  private:
    // The records listed (at the top when they were not) and selected, the first one marked.
    bool SelectRecords(const QStringList& ids);
    void ShowInEditor(const QString& id);
    void PrintLabels(const QStringList& ids);

    CMainDlg* m_window;
    CEventsPanel* m_panel;
    LunarBirthdayBox* m_lunarBox;
    QTimer m_otherDesks;
};
