#include "app/MainDlg.h"

#include "app/AboutDlg.h"
#include "app/DuplicateCommands.h"
#include "duplicates/DuplicateNote.h"
#include "app/EndSignalWatch.h"
#include "app/EventsTab.h"
#include "app/HelpLauncher.h"
#include "app/HistoryCommands.h"
#include "app/ImportCommands.h"
#include "app/Looks.h"
#include "app/MainLayout.h"
#include "app/OtherDesksFollower.h"
#include "app/RoleLimits.h"
#include "app/StartDlg.h"
#include "common/widgets/DbMessages.h"
#include "common/widgets/DialogUnits.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "autobackup/AutoBackup.h"
#include "db/core/CustomerFields.h"
#include "events/widgets/EventsPanel.h"
#include "export/widgets/ListExport.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/BackupStatusLine.h"
#include "maintenance/MirrorRefresh.h"
#include "presence/widgets/PresenceMarks.h"
#include "print/AddressLabels.h"
#include "query/QueryStatement.h"
#include "records/CellCompare.h"
#include "records/ListFillDlg.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "records/SortDlg.h"
#include "records/UnsavedChange.h"
#include "reports/widgets/ReportDlg.h"
#include "roles/SignInLog.h"
#include "roles/UserRoles.h"
#include "search/CustomerSearch.h"
#include "search/SearchBox.h"
#include "settings/SettingsDlg.h"
#include "users/LoginDlg.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>

#include <utility>

namespace {

QAction* AddCommand(QMenu* menu, const QString& text, int id) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// The sort commands are numbered by list column, for the first columns of the list.
constexpr bool SortItemsLeadTheList() {
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if ((field.sortItem != nullptr) != (field.column < CMainDlg::kSortItems))
            return false;
    return true;
}
static_assert(SortItemsLeadTheList());

void AddSortItems(QMenu* menu, int firstId) {
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (field.sortItem)
            AddCommand(menu, QString::fromUtf8(field.sortItem), firstId + field.column);
}

// A panel in a scroll area of its own: where the window is narrower or lower than the panel (a
// large scale factor on a small screen), every control can still be scrolled to.
QScrollArea* InScrollArea(QWidget* panel, const QString& name, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(panel);
    return area;
}

QLabel* Banner(const QString& resource, const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const QPixmap picture(resource);
    label->setPixmap(picture);
    label->resize(picture.size());
    return label;
}

} // namespace

CMainDlg::CMainDlg(QWidget* parent)
    : QDialog(parent, Qt::Window), m_startPictureMs(CStartDlg::kDisplayMs), m_help(new HelpLauncher(this)),
      m_autoBackup(new AutoBackup(this)) {
    setObjectName("CMainDlg");
    DbMessages::ShowErrorsOf(m_db);
    setWindowTitle("LumestraV1.0版");
    setSizeGripEnabled(true);
    resize(600, 470);
    m_selectionTimer.setSingleShot(true);
    m_selectionTimer.setInterval(100);
    connect(&m_selectionTimer, &QTimer::timeout, this, &CMainDlg::RefreshPanelsFromSelection);
}

// The controls, the panels, the tab items and the list columns. Built while the start picture
// shows, so that the picture comes up without waiting for them.
void CMainDlg::CreateControls() {
    if (m_list)
        return;
    m_bannerGrey = Banner(BannerPicture(false), "m_bannerGrey", this);
    m_bannerLight = Banner(BannerPicture(true), "m_bannerLight", this);
    m_bannerLight->setVisible(m_networkKeyPresent);
    m_bannerGrey->setVisible(!m_networkKeyPresent);
    m_list = new CRecordList(this);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName("m_tab");
    // Beside the tab items, where it takes no room from the list or the panels.
    m_tab->setCornerWidget(new CBackupStatusLine(*m_autoBackup, m_tab), Qt::TopRightCorner);
    m_menuBar = new QMenuBar(this);
    BuildMenuBar();
    setWindowIcon(QIcon(":/images/lumestra.png"));
    connect(m_list, &CRecordList::LeftClicked, this, [this] {
        RefreshPanelsFromSelection();
        m_tab->setCurrentIndex(0);
        ApplyTabSelection();
    });
    connect(m_list, &CRecordList::RightClicked, this, &CMainDlg::ShowContextMenu);
    connect(m_list, &CRecordList::HeaderClicked, this, &CMainDlg::SortByColumn);
    connect(m_list, &CRecordList::KeyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnCommand(ID_DELETE);
        else
            m_selectionTimer.start();
    });
    m_recordPanel = new CRecordPanel(m_list, &m_db, this);
    m_recordPanel->setObjectName("m_recordPanel");
    m_recordArea = InScrollArea(m_recordPanel, "m_recordArea", this);
    CreateSearchBox();
    ApplyTemplateLayout();
    m_findPanel = new CFindPanel(m_list, &m_db, this);
    m_findPanel->setObjectName("m_findPanel");
    m_findArea = InScrollArea(m_findPanel, "m_findArea", this);
    m_follower = new OtherDesksFollower(m_db, m_list, m_recordPanel, m_search, this);
    m_presence = new PresenceMarks(m_list, m_recordPanel, this);
    connect(&m_follower->Feed(), &RecordChangeFeed::Resumed, &m_presence->Presence(), &DeskPresence::Resume);
    m_eventsTab = new EventsTab(this);
    m_history = new HistoryCommands(m_db, m_list, m_recordPanel, m_search, this);
    connect(m_recordPanel, &CRecordPanel::HistoryRequested, m_history, &HistoryCommands::ShowHistory);
    m_duplicates = new DuplicateCommands(m_db, m_list, m_recordPanel, m_search, m_autoBackup, this);
    m_duplicates->Note()->setParent(m_tab);
    m_imports = new ImportCommands(m_db, m_recordPanel, m_autoBackup, [this] { ReloadAfterSettings(); }, this);
    const QSize minimumClient =
        MinimumClientSize(m_bannerLight->size(), m_list->HeightForRows(kMinimumListRows));
    setMinimumSize(minimumClient + QSize(0, m_menuBar->sizeHint().height()));
    for (QWidget* area : std::initializer_list<QWidget*>{m_recordArea, m_findArea, m_eventsTab->Panel()})
        area->setGeometry(m_tab->geometry().adjusted(2, MainMeasures::kTabBarHeight, -2, -3));
    SetupListAndTabs();
    connect(m_tab, &QTabWidget::currentChanged, this, &CMainDlg::ApplyTabSelection);
}

// The row of the tab items always shows, over the editor: a note on the record being typed goes
// there, between the tab items and the backup status.
void CMainDlg::PlaceDuplicateNote() {
    const QRect tabs = m_tab->tabBar()->geometry();
    const int left = tabs.right() + 12;
    const int right = m_tab->cornerWidget(Qt::TopRightCorner)->geometry().left() - 12;
    m_duplicates->Note()->setGeometry(left, tabs.top(), std::max(0, right - left), tabs.height());
}

// The search reads what the editor wrote: a change typed into it is written before the list's
// rows are replaced, and every record the program writes or deletes is indexed again.
void CMainDlg::CreateSearchBox() {
    m_search = new CustomerSearch(this);
    m_search->setObjectName("m_search");
    m_searchBox = new CSearchBox(m_list, m_search, this);
    connect(m_searchBox, &CSearchBox::ListAboutToChange, this, [this] {
        if (m_recordPanel)
            m_recordPanel->SaveRecord();
    });
    connect(m_searchBox, &CSearchBox::ListReplaced, this, [this] {
        if (m_recordPanel)
            m_recordPanel->FollowList();
        if (m_findPanel)
            m_findPanel->EnableWithinResults(false);
    });
    connect(m_recordPanel, &CRecordPanel::RecordStored, m_search,
            [this](const QString& id) { m_search->Refresh({id}); });
}

CMainDlg::~CMainDlg() = default;

int CMainDlg::DoModal() {
    EndSignalWatch endSignals;
    connect(&endSignals, &EndSignalWatch::Received, this, &CMainDlg::EndSession);
    // The session manager asks the program to save before the session ends.
    const QMetaObject::Connection commitData =
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
            if (m_recordPanel)
                m_recordPanel->SaveRecord();
        });
    const bool loggedIn = OnInitDialog();
    const int result = loggedIn ? exec() : int(QDialog::Rejected);
    if (loggedIn && EnsureConnection(m_db))
        SignInLog(m_db).Record(m_userName, SignInLog::kLogout, true);
    disconnect(commitData);
    return result;
}

bool CMainDlg::OnInitDialog() {
    m_networkKeyPresent = NetworkKeyPresent() ? 1 : 0;
    // Without a database that opens, no login can succeed and every step would say so again:
    // the open says it once and the program ends.
    if (!OpenMainDatabase())
        return false;
    // The start picture's window is prepared while the database opens, and shown after the mirror
    // is in step.
    CStartDlg start(m_startPictureMs);
    start.Prepare();
    RefreshMirror();
    bool pictureShown = false;
    const auto onShown = [this, &pictureShown] {
        if (!std::exchange(pictureShown, true))
            emit StartPictureShown();
        CreateControls();
    };
    connect(&start, &CStartDlg::Shown, this, onShown);
    start.exec();
    onShown(); // in case the picture ended before it painted
    CLoginDlg login;
    connect(&login, &CLoginDlg::Attempted, this, [this](const QString& user, bool passed) {
        if (EnsureConnection(m_db))
            SignInLog(m_db).Record(user, SignInLog::kLogin, passed);
    });
    if (login.exec() != QDialog::Accepted)
        return false;
    m_eventsTab->SetUser(login.UserName());
    m_userName = login.UserName();
    m_recordPanel->EnableFields(false);
    m_db.Close();
    // The database may have gone during the login (a removed drive): as at the start, the open
    // says so once and the program ends.
    if (!OpenMainDatabase())
        return false;
    // A role that cannot be read grants the least.
    UserRoles roles(m_db);
    ApplyRole(
        Roles::Stricter(roles.RoleOf(login.UserName()).value_or(Role::Receptionist), roles.LoginRole()));
    m_db.History().SetAuthor(login.UserName(), QSysInfo::machineHostName());
    // The trash holds what was deleted: it is kept by who may delete, and a receptionist's
    // server login may not even read it.
    if (Roles::Allows(m_role, Right::DeleteRecords))
        m_history->ExpireTrash();
    UnsavedChangeFile::OfferKept(*m_recordPanel, m_db.Source());
    m_search->Rebuild();
    FillList();
    m_follower->Start();
    m_presence->Start(m_db.Source(), login.UserName());
    // A desk's own file is on the desk anyway; a server's data leave it only for who may export,
    // on an owner's login: a lesser login may not read all of them, and its copy would lack them.
    m_autoBackup->AllowCopies(!m_db.ServerMode() ||
                              (Roles::Allows(m_role, Right::Export) && roles.LoginRole() == Role::Owner));
    m_autoBackup->Start();
    setWindowState(windowState() | Qt::WindowMaximized);
    // One full repaint once the maximised window has settled; it also lays out the controls for
    // the size the window was maximised to before its first paint.
    QTimer::singleShot(300, this, [this] {
        ApplyLayout();
        update();
    });
    return true;
}

bool CMainDlg::OpenMainDatabase() {
    return m_db.Open(CurrentDataSource()) == 1;
}

bool CMainDlg::RefreshMirror() {
    return MirrorRefresh(m_db, this).RefreshMirror();
}

void CMainDlg::SetupListAndTabs() {
    m_tab->addTab(new QWidget, "添加/修改");
    m_tab->addTab(new QWidget, "查询");
    m_tab->addTab(new QWidget, "近期安排");
    m_recordArea->show();
    m_findArea->hide();
    m_recordArea->raise();
    m_findArea->raise();
}

void CMainDlg::FillList() {
    m_list->DeleteAllItems();
    const QueryStatement newest = QueryRules::Recent();
    if (!m_recordPanel->EnsureConnection() || !m_db.OpenRecordset(newest.sql, newest.params))
        return;
    CListFillDlg fill(CListFillDlg::LISTFILL_FILL, &m_db, m_list, this);
    fill.DoModal();
}

void CMainDlg::DeleteSelectedRecords() {
    if (m_list->GetSelectedCount() == 0) {
        MessageService::Inform(this, "未选定记录！", ProgramInfo::ProgramName());
        return;
    }
    if (!MessageService::Confirm(this, "是否删除选定记录?", "确认删除"))
        return;
    m_recordPanel->EnsureConnection();
    if (!m_follower->ConfirmDelete())
        return;
    const QStringList ids = m_list->KeepSelection().ids;
    if (ids.size() > kDeleteWithoutRestorePoint)
        m_autoBackup->TakeRestorePoint("删除前");
    // The whole delete is one step of the history.
    const HistoryStep step(m_db.History(), HistoryActions::kDelete);
    CListFillDlg remove(CListFillDlg::LISTFILL_DELETE, &m_db, m_list, this);
    remove.DoModal();
    m_search->Refresh(ids);
    m_recordPanel->EnableFields(false);
}

// The pages open the connection again as they are built.
void CMainDlg::RunSettings(int page) {
    int changed = 0;
    CSettingsDlg settings(&changed, &m_db, this);
    settings.SetInitialPage(page);
    const int commands[] = {ID_SETTINGS_RECEPTIONISTS, ID_SETTINGS_PACKAGES, ID_SETTINGS_USERS,
                            ID_SETTINGS_SYSTEM, ID_SETTINGS_FOLLOWUPS};
    static_assert(std::size(commands) == CSettingsDlg::PAGE_COUNT);
    for (int other = 0; other < CSettingsDlg::PAGE_COUNT; ++other)
        if (!RoleLimits::Allows(m_role, commands[other]))
            settings.HidePage(other);
    m_db.CloseRecordset();
    m_db.Close();
    settings.DoModal();
    if (changed == 1)
        ReloadAfterSettings();
}

// Also the end of a restore: the mirror the settings name, the search index, the list and the
// editor's choices.
void CMainDlg::ReloadAfterSettings() {
    RefreshMirror();
    m_eventsTab->Reconnect();
    m_search->Rebuild();
    FillList();
    m_recordPanel->FillCombos();
    m_recordPanel->FollowList();
    m_findPanel->EnableWithinResults(false);
    m_autoBackup->Look();
}

// The first sort is descending; choosing the same column again flips the direction, another
// column keeps it. A change typed into the editor is written before rows move, and the selection
// follows its records, so the row at the selection mark still holds the record the editor shows.
void CMainDlg::SortByColumn(int column) {
    m_sortAscending = NextSortAscending(column, m_sortColumn, m_sortAscending);
    m_sortColumn = column;
    m_recordPanel->SaveRecord();
    const CRecordList::KeptSelection selection = m_list->KeepSelection();
    CSortDlg sort(column, m_sortAscending, m_list, this);
    sort.DoModal();
    m_list->RestoreSelection(selection);
    m_list->ShowSortArrow(column, m_sortAscending != 0);
}

void CMainDlg::PrintAddressLabels() {
    AddressLabelPrint(
        m_db, *m_list, [this] { return OpenMainDatabase(); }, this)
        .PrintAddressLabels();
}

void CMainDlg::ApplyTabSelection() {
    m_recordArea->hide();
    m_findArea->hide();
    m_eventsTab->Show(m_tab->currentIndex() == EventsTab::kTabIndex);
    if (m_tab->currentIndex() == 0) {
        m_recordArea->show();
        m_findPanel->EnableWithinResults(false);
    } else {
        m_recordPanel->EnableFields(false);
        m_findArea->setVisible(m_tab->currentIndex() == 1);
    }
}

void CMainDlg::RefreshPanelsFromSelection() {
    m_recordPanel->ShowSelectedRecord();
    m_findPanel->EnableWithinResults(false);
}

void CMainDlg::ApplyRole(Role role) {
    m_role = role;
    RoleLimits::HideRefused(role, m_menuBar);
    QStringList hidden;
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        if (Roles::Shows(role, field))
            continue;
        hidden.append(QString::fromUtf8(field.stored));
        m_list->setColumnHidden(field.column, true);
        m_recordPanel->HideField(field.column);
        m_findPanel->LeaveOutField(CustomerFields::Caption(field.column));
        m_search->LeaveOut(field.column);
    }
    m_history->SetHiddenColumns(hidden);
}

void CMainDlg::OnCommand(int id) {
    // Keys and menus lead here alike.
    if (!RoleLimits::Allows(m_role, id))
        return;
    switch (id) {
    case ID_CLOSE:
        reject();
        break;
    case ID_BACKUP:
        BackupRestore(m_db, this, [this] { ReloadAfterSettings(); }).OnBackup();
        break;
    case ID_RESTORE: {
        BackupRestore restore(m_db, this, [this] { ReloadAfterSettings(); });
        restore.beforeReplace = [this] { m_autoBackup->TakeRestorePoint("还原前"); };
        restore.OnRestore();
        break;
    }
    case ID_HISTORY:
        m_history->ShowHistory();
        break;
    case ID_TRASH:
        m_history->ShowTrash();
        break;
    case ID_MERGE:
        m_duplicates->Merge();
        break;
    case ID_EXPORT:
        m_recordPanel->SaveRecord();
        ListExport::Run(this, *m_list, m_role);
        break;
    case ID_IMPORT:
        m_imports->Import();
        break;
    case ID_UNDO_IMPORT:
        m_imports->UndoImport();
        break;
    case ID_DELETE:
        DeleteSelectedRecords();
        break;
    case ID_INSERT:
        m_recordPanel->InsertRecord();
        break;
    case ID_PRINT:
        PrintAddressLabels();
        break;
    case ID_HELP:
        ShowHelp();
        break;
    case ID_ABOUT:
        ShowAbout();
        break;
    case ID_REPORTS:
        ShowReports();
        break;
    case ID_SETTINGS_RECEPTIONISTS:
        RunSettings(CSettingsDlg::PAGE_RECEPTIONISTS);
        break;
    case ID_SETTINGS_PACKAGES:
        RunSettings(CSettingsDlg::PAGE_PACKAGES);
        break;
    case ID_SETTINGS_USERS:
        RunSettings(CSettingsDlg::PAGE_USERS);
        break;
    case ID_SETTINGS_SYSTEM:
        RunSettings(CSettingsDlg::PAGE_SYSTEM);
        break;
    default:
        if (id >= ID_SORT_FIRST && id < ID_SORT_FIRST + kSortItems)
            SortByColumn(id - ID_SORT_FIRST);
        break;
    }
}

void CMainDlg::BuildMenuBar() {
    m_menuBar->setObjectName("m_menuBar");
    QMenu* file = m_menuBar->addMenu("文件(&F)");
    AddCommand(file, "备份数据库(&B)", ID_BACKUP);
    AddCommand(file, "从备份还原(&R)", ID_RESTORE);
    AddCommand(file, "导出...", ID_EXPORT);
    file->addSeparator();
    AddCommand(file, "导入客户资料...", ID_IMPORT);
    AddCommand(file, "撤销导入", ID_UNDO_IMPORT);
    file->addSeparator();
    AddCommand(file, "关闭(&C)", ID_CLOSE);
    AddCommand(m_menuBar->addMenu("打印(&U)"), "打印家庭地址(&P)", ID_PRINT);
    QMenu* edit = m_menuBar->addMenu("编辑(&E)");
    AddCommand(edit, "删除选定记录(&D)", ID_DELETE);
    AddCommand(edit, "插入记录(&I)", ID_INSERT);
    edit->addSeparator();
    AddCommand(edit, "历史...", ID_HISTORY);
    AddCommand(edit, "回收站...", ID_TRASH);
    AddCommand(edit, "合并...", ID_MERGE);
    // Alt+F belongs to "文件(&F)".
    AddSortItems(m_menuBar->addMenu("排序(&O)"), ID_SORT_FIRST);
    AddCommand(m_menuBar->addMenu("报表(&R)"), "统计报表...", ID_REPORTS);
    QMenu* settings = m_menuBar->addMenu("设置(&S)");
    AddCommand(settings, "接待小姐管理(&J)", ID_SETTINGS_RECEPTIONISTS);
    AddCommand(settings, "套系名称(&T)", ID_SETTINGS_PACKAGES);
    AddCommand(settings, "用户管理(&U)", ID_SETTINGS_USERS);
    AddCommand(settings, "系统参数设置(&X)", ID_SETTINGS_SYSTEM);
    QMenu* help = m_menuBar->addMenu("帮助(&H)");
    AddCommand(help, "帮助主题(&H)", ID_HELP);
    AddCommand(help, "关于本软件(&A)", ID_ABOUT);
    connect(m_menuBar, &QMenuBar::triggered, this,
            [this](QAction* action) { OnCommand(action->data().toInt()); });
}

// The context menu's choice is dispatched by its own ids, so its "佳期" item (32789) sorts and
// does not print.
void CMainDlg::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    AddCommand(&menu, "插入记录(&I)", ID_CONTEXT_INSERT);
    AddCommand(&menu, "删除(&D)", ID_CONTEXT_DELETE);
    AddCommand(&menu, "历史...", ID_CONTEXT_HISTORY);
    AddCommand(&menu, "合并...", ID_CONTEXT_MERGE);
    AddCommand(&menu, "导出...", ID_CONTEXT_EXPORT);
    menu.addSeparator();
    AddSortItems(menu.addMenu("排序(&F)"), ID_CONTEXT_SORT_FIRST);
    AddCommand(&menu, "打印家庭地址(&P)", ID_CONTEXT_PRINT);
    RoleLimits::HideRefused(m_role, &menu);
    activateWindow();
    const QAction* chosen = menu.exec(globalPos);
    const int id = chosen ? chosen->data().toInt() : 0;
    if (id == ID_CONTEXT_INSERT)
        OnCommand(ID_INSERT);
    else if (id == ID_CONTEXT_DELETE)
        OnCommand(ID_DELETE);
    else if (id == ID_CONTEXT_HISTORY)
        OnCommand(ID_HISTORY);
    else if (id == ID_CONTEXT_MERGE)
        OnCommand(ID_MERGE);
    else if (id == ID_CONTEXT_EXPORT)
        OnCommand(ID_EXPORT);
    else if (id >= ID_CONTEXT_SORT_FIRST && id < ID_CONTEXT_SORT_FIRST + kSortItems)
        OnCommand(ID_SORT_FIRST + id - ID_CONTEXT_SORT_FIRST);
    else if (id == ID_CONTEXT_PRINT)
        OnCommand(ID_PRINT);
}

void CMainDlg::ShowHelp() {
    m_help->Open(ProgramInfo::ShippedFilesDir() + "/help/readme.htm");
}

void CMainDlg::ShowAbout() {
    CAboutDlg about(NetworkKeyPresent(), this);
    about.exec();
}

ReportDlg* CMainDlg::Reports() const {
    return m_reports;
}

// The report window reads on a connection of its own; a second choice brings it to the front.
void CMainDlg::ShowReports() {
    if (!m_reports) {
        m_reports = new ReportDlg(CurrentDataSource(), m_role, this);
        m_reports->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_reports->show();
    m_reports->raise();
    m_reports->activateWindow();
}

// Enter never closes the main window.
void CMainDlg::accept() {}

void CMainDlg::EndSession() {
    if (m_recordPanel)
        UnsavedChangeFile::KeepAtEnd(*m_recordPanel);
    // Ends every event loop, so a dialog open over the window (or the start picture or the
    // login) closes too.
    QCoreApplication::exit(0);
}

// Enter does nothing in the main window: no button of it or of its panels is clicked by it.
void CMainDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A dialog makes its first auto-default button the default one as it shows; none of the main
// window's buttons may catch Enter, by focus or by default.
void CMainDlg::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

// Esc, the close box and "关闭(&C)" ask before the program ends.
void CMainDlg::reject() {
    if (!MessageService::Confirm(this, "是否真想退出？", "消息"))
        return;
    if (m_follower)
        m_follower->Stop();
    if (m_presence)
        m_presence->Stop();
    DestroyPanels();
    done(QDialog::Rejected);
    m_autoBackup->BackUpAtEnd();
}

// The scroll areas take their panels with them.
void CMainDlg::DestroyPanels() {
    delete m_recordArea;
    m_recordArea = nullptr;
    m_recordPanel = nullptr;
    delete m_findArea;
    m_findArea = nullptr;
    m_findPanel = nullptr;
    delete m_eventsTab;
    m_eventsTab = nullptr;
}

void CMainDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    m_layoutReady = 1;
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_menuBar)
        return;
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    if (m_layoutReady)
        ApplyLayout();
}

void CMainDlg::ApplyLayout() {
    const QRect client = rect().adjusted(0, m_menuBar->sizeHint().height(), 0, 0);
    const MainLayout layout = ComputeMainLayout(client.size(), m_bannerLight->size());
    const QPoint origin = client.topLeft();
    m_tab->setGeometry(layout.tab.translated(origin));
    PlaceDuplicateNote();
    m_list->setGeometry(layout.list.translated(origin));
    QWidget* events = m_eventsTab ? m_eventsTab->Panel() : nullptr;
    for (QWidget* area : std::initializer_list<QWidget*>{m_recordArea, m_findArea, events})
        if (area)
            area->setGeometry(layout.panels.translated(origin));
    m_bannerLight->setGeometry(layout.banner.translated(origin));
    m_bannerGrey->setGeometry(layout.banner.translated(origin));
    m_searchBox->setGeometry(SearchBoxPlace(client.size(), layout.banner).translated(origin));
}

// The window's first arrangement, before it has painted: the controls where its design puts them.
void CMainDlg::ApplyTemplateLayout() {
    const DialogUnits units = DialogUnits::Of(font());
    const QPoint belowMenu(0, m_menuBar->sizeHint().height());
    const auto place = [&](QWidget* widget, QRect design) {
        widget->setGeometry(units.ToPixels(design).translated(belowMenu));
    };
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    place(m_tab, {7, 154, 330, 72});
    place(m_list, {44, 38, 283, 128});
    m_bannerLight->move(units.ToPixels({7, 88, 0, 0}).topLeft() + belowMenu);
    m_bannerGrey->move(units.ToPixels({7, 7, 0, 0}).topLeft() + belowMenu);
    const QSize client = size() - QSize(0, belowMenu.y());
    m_searchBox->setGeometry(
        SearchBoxPlace(client, m_bannerLight->geometry().translated(-belowMenu)).translated(belowMenu));
}
