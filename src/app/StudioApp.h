#pragma once

#include "filesafety/DataFolderLock.h"

#include <memory>

class CMainDlg;
class Looks;
class SingleInstance;

// The program for one run: one copy only per user and one writer per data folder, the look chosen
// by the configuration-folder test, the main window run until the user leaves, and clean-up
// afterwards.
class CStudioApp {
  public:
    static constexpr const char* kInstanceName = "Varnel客户管理1.0";

    CStudioApp();
    ~CStudioApp();

    // Start-up; false in every case, as the main window has already run when it returns.
    bool InitInstance();
    // Clean-up; the process exit code.
    int ExitInstance();
    // Runs the main window until the user leaves it. The mirror marker of the last run is taken
    // away first and written again only at this clean end, so a run that is killed leaves none.
    void RunMainWindow(CMainDlg& mainWindow);

    int m_networkKeyPresent = 0;

  private:
    bool RefuseEmptyPassword();
    void RefuseTakenDataFolder(const DataFolderLock::Holder& holder);

    void BringUpMainWindow();

    std::unique_ptr<SingleInstance> m_hMutex;
    std::unique_ptr<DataFolderLock> m_dataFolderLock;
    std::unique_ptr<Looks> m_looks;
    CMainDlg* m_mainWindow = nullptr;
    int m_exitCode = 0;
};
