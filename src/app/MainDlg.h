#pragma once

#include "db/AccessDb.h"
#include "query/FindPanel.h"
#include "roles/Role.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class AutoBackup;
class CRecordList;
class CRecordPanel;
class CSearchBox;
class CustomerSearch;
class EventsTab;
class DuplicateCommands;
class HelpLauncher;
class HistoryCommands;
class ImportCommands;
class OtherDesksFollower;
class PresenceMarks;
class QLabel;
class QMenuBar;
class QScrollArea;
class QTabWidget;
class ReportDlg;

// The program's main window: the title banner, the record list and the tab area with the record
// editor and the query panel. It owns the connection and the list, lends them to the panels and
// dialogs, and dispatches every command.
class CMainDlg : public QDialog {
    Q_OBJECT
  public:
    // Command ids of the menu bar and of the list's context menu.
    enum Command {
        ID_SETTINGS_RECEPTIONISTS = 32771,
        ID_SETTINGS_USERS = 32772,
        ID_SETTINGS_SYSTEM = 32773,
        ID_CONTEXT_DELETE = 32774,
        ID_CONTEXT_PRINT = 32775,
        ID_DELETE = 32776,
        ID_HELP = 32777,
        ID_ABOUT = 32778,
        ID_CLOSE = 32779,
        ID_BACKUP = 32780,
        ID_RESTORE = 32781,
        ID_SETTINGS_PACKAGES = 32782,
        ID_CONTEXT_INSERT = 32783,
        ID_CONTEXT_SORT_FIRST = 32785,
        ID_PRINT = 32789,
        ID_INSERT = 32795,
        ID_SORT_FIRST = 32796,
        ID_SETTINGS_FOLLOWUPS = 32815, // a page of the settings dialog only
        ID_HISTORY = 32810,
        ID_TRASH = 32811,
        ID_CONTEXT_HISTORY = 32812,
        ID_MERGE = 32813,
        ID_CONTEXT_MERGE = 32814,
        ID_EXPORT = 32817,
        ID_CONTEXT_EXPORT = 32818,
        ID_IMPORT = 32816,
        ID_UNDO_IMPORT = 32819,
        ID_REPORTS = 32820,
    };
    // A delete of more records than this takes a restore point first.
    static constexpr int kDeleteWithoutRestorePoint = 10;
    static constexpr int kSortItems = 10;
    // The window is never made so small that the list shows fewer rows; the panels scroll.
    static constexpr int kMinimumListRows = 3;

    explicit CMainDlg(QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Initialises the window (mirror, start picture, login, first records) and runs it until the
    // user leaves. Ends at once, without showing the window, when the login is cancelled.
    int DoModal();
    void SetStartPictureTime(int ms) { m_startPictureMs = ms; }

    // Builds the controls; DoModal does it while the start picture shows.
    void CreateControls();
    bool RefreshMirror();
    void FillList();
    void SortByColumn(int column);
    void RefreshPanelsFromSelection();
    void OnCommand(int id);
    // Offers only what a user of `role` may do and see; every user starts as an owner.
    void ApplyRole(Role role);
    Role CurrentRole() const { return m_role; }
    // The program is being ended by a signal: the change being typed is written, or kept for the
    // next start when it cannot be, then the program ends without a question or a waiting box.
    void EndSession();

    // The parts of the window that the program's start and end and its tests look at.
    CAccessDb& Database() { return m_db; }
    CRecordList* List() const { return m_list; }
    CRecordPanel* RecordPanel() const { return m_recordPanel; }
    CFindPanel* FindPanel() const { return m_findPanel; }
    QScrollArea* RecordArea() const { return m_recordArea; }
    QTabWidget* Tabs() const { return m_tab; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    QLabel* LightBanner() const { return m_bannerLight; }
    int SortColumn() const { return m_sortColumn; }
    int SortAscending() const { return m_sortAscending; }
    bool LayoutReady() const { return m_layoutReady != 0; }
    AutoBackup* AutomaticBackups() const { return m_autoBackup; }
    OtherDesksFollower* Follower() const { return m_follower; }
    PresenceMarks* Presence() const { return m_presence; }
    // The report window; null until it is opened and once it is closed.
    ReportDlg* Reports() const;

  signals:
    // The start picture is on the screen; the controls are built right after this.
    void StartPictureShown();

  public slots:
    void accept() override;
    void reject() override;

  protected:
    bool OnInitDialog();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool OpenMainDatabase();
    void SetupListAndTabs();
    void DeleteSelectedRecords();
    // Runs the settings dialog on one of its pages; reloads afterwards when a page stored a change.
    void RunSettings(int page);
    void ReloadAfterSettings();
    void PrintAddressLabels();
    void ApplyTabSelection();
    void ApplyLayout();
    void BuildMenuBar();
    void ShowContextMenu(const QPoint& globalPos);
    void ShowHelp();
    void ShowAbout();
    void ShowReports();
    void ApplyTemplateLayout();
    void CreateSearchBox();
    void PlaceDuplicateNote();
    void DestroyPanels();

    QTimer m_selectionTimer; // timer 0: the editor follows the list 100 ms after a key
    int m_startPictureMs;
    HelpLauncher* m_help;
    int m_networkKeyPresent = 0;
    int m_sortColumn = -1;
    int m_sortAscending = 0;
    CRecordPanel* m_recordPanel = nullptr;
    CFindPanel* m_findPanel = nullptr;
    QScrollArea* m_recordArea = nullptr; // the panels in the tab area, each in a scroll area
    QScrollArea* m_findArea = nullptr;
    CAccessDb m_db;
    int m_layoutReady = 0;
    QLabel* m_bannerGrey = nullptr;  // picture 1009
    QLabel* m_bannerLight = nullptr; // picture 1008
    CRecordList* m_list = nullptr;
    QTabWidget* m_tab = nullptr;
    QMenuBar* m_menuBar = nullptr;
    CustomerSearch* m_search = nullptr; // the search index, kept current by every write
    CSearchBox* m_searchBox = nullptr;
    OtherDesksFollower* m_follower = nullptr; // other desks' changes on a shared server
    PresenceMarks* m_presence = nullptr;      // which records other desks have open
    EventsTab* m_eventsTab = nullptr;         // the tab "近期安排"
    AutoBackup* m_autoBackup;
    Role m_role = Role::Owner;
    QString m_userName; // who logged in; empty before
    HistoryCommands* m_history = nullptr;
    DuplicateCommands* m_duplicates = nullptr;
    ImportCommands* m_imports = nullptr;
    QPointer<ReportDlg> m_reports; // one per window, closed with it
};
