#include "app/StudioApp.h"

#include "app/FirstStart.h"
#include "app/Looks.h"
#include "app/MainDlg.h"
#include "app/SingleInstance.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "filesafety/MirrorMarker.h"

#include <QDir>

CStudioApp::CStudioApp() = default;

CStudioApp::~CStudioApp() = default;

bool CStudioApp::InitInstance() {
    if (RefuseEmptyPassword())
        return false;
    m_hMutex = std::make_unique<SingleInstance>(QString::fromUtf8(kInstanceName));
    if (!m_hMutex->Acquire()) {
        m_hMutex.reset();
        return false;
    }
    QObject::connect(m_hMutex.get(), &SingleInstance::ActivationRequested, [this] { BringUpMainWindow(); });
    m_networkKeyPresent = NetworkKeyPresent() ? 1 : 0;
    m_looks = std::make_unique<Looks>(m_networkKeyPresent == 1);
    // The second look's plugin is loaded at once, so its message comes before anything; the
    // first look's style sheet waits for the start picture (below).
    if (m_networkKeyPresent != 1)
        m_looks->Apply();
    switch (FirstStart::PrepareData()) {
    case FirstStart::Outcome::Ready:
        break;
    case FirstStart::Outcome::Cancelled:
        return false;
    case FirstStart::Outcome::FolderUnusable:
        m_exitCode = 1;
        return false;
    }
    m_dataFolderLock = std::make_unique<DataFolderLock>(MainDatabasePath());
    if (!m_dataFolderLock->Acquire()) {
        RefuseTakenDataFolder(m_dataFolderLock->Owner());
        return false;
    }
    CMainDlg mainWindow;
    // The style sheet of the first look is set once the start picture is on the screen: the
    // picture does not wait for it, and the main window's controls, built after it, are styled
    // once.
    if (m_networkKeyPresent == 1)
        QObject::connect(&mainWindow, &CMainDlg::StartPictureShown, [this] { m_looks->Apply(); });
    RunMainWindow(mainWindow);
    return false;
}

int CStudioApp::ExitInstance() {
    if (m_looks)
        m_looks->Release();
    m_dataFolderLock.reset();
    m_hMutex.reset();
    return m_exitCode;
}

void CStudioApp::RunMainWindow(CMainDlg& mainWindow) {
    mainWindow.Database().SetMirrorInStep(MirrorMarker::Take(MainDatabasePath()));
    m_mainWindow = &mainWindow;
    mainWindow.DoModal();
    m_mainWindow = nullptr;
    MirrorMarker::WriteAtCleanEnd(mainWindow.Database(), MainDatabasePath());
}

// Without a password the database could only be an unencrypted one: the program does not start.
bool CStudioApp::RefuseEmptyPassword() {
    if (!DatabasePassword().isEmpty())
        return false;
    MessageService::Show(nullptr, {"数据库密码为空！\r\n请把环境变量LUMESTRA_DB_PASSWORD设为数据库的密码。",
                                   ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
    m_exitCode = 1;
    return true;
}

// Another account's copy, or the database tool, writes the data folder: two writers would each
// miss the other's changes in the mirror.
void CStudioApp::RefuseTakenDataFolder(const DataFolderLock::Holder& holder) {
    MessageService::Show(nullptr, {"数据文件夹“" + QDir::toNativeSeparators(ProgramInfo::DataDir()) +
                                       "”正由另一个程序使用：\r\n用户：" + holder.user + "\r\n计算机：" +
                                       holder.computer + "\r\n进程：" + holder.process + "（" +
                                       QString::number(holder.pid) +
                                       "）\r\n一个数据文件夹同时只能由一个程序使用，请先结束那个程序。",
                                   ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
    m_exitCode = 1;
}

// A later copy asked for the main window. While the start picture or the login still shows,
// the window is not up yet and comes up maximised by itself after the login.
void CStudioApp::BringUpMainWindow() {
    if (!m_mainWindow || !m_mainWindow->isVisible())
        return;
    m_mainWindow->setWindowState((m_mainWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}
