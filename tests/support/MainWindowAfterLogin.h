#pragma once

#include "app/MainDlg.h"

#include <QTest>

// Brings the main window to where it stands after a login: controls built, the mirror refreshed
// and attached, the first records listed, the window on screen. True once it is shown.
inline bool ShowAfterLogin(CMainDlg& window) {
    window.CreateControls();
    window.RefreshMirror();
    window.FillList();
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}
