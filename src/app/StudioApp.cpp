#include "app/StudioApp.h"

#include "app/Looks.h"
#include "app/MainDlg.h"
#include "app/SingleInstance.h"

CStudioApp::CStudioApp() = default;

CStudioApp::~CStudioApp() = default;

bool CStudioApp::InitInstance() {
    m_hMutex = std::make_unique<SingleInstance>(QString::fromUtf8(kInstanceName));
    if (!m_hMutex->Acquire()) {
        m_hMutex.reset();
        return false;
    }
    QObject::connect(m_hMutex.get(), &SingleInstance::ActivationRequested, [this] { BringUpMainWindow(); });
    m_networkKeyPresent = NetworkKeyPresent() ? 1 : 0;
    m_looks = std::make_unique<Looks>(m_networkKeyPresent == 1);
    m_looks->Apply();
    CMainDlg mainWindow;
    m_mainWindow = &mainWindow;
    mainWindow.DoModal();
    m_mainWindow = nullptr;
    return false;
}

int CStudioApp::ExitInstance() {
    if (m_looks)
        m_looks->Release();
    m_hMutex.reset();
    return 0;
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
