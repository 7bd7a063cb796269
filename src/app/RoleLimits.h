#pragma once

#include "roles/Role.h"

class QMenu;
class QMenuBar;

// What the main window offers a user of each role: its commands (menu bar, context menu, keys)
// by the ids of CMainDlg.
namespace RoleLimits {

bool Allows(Role role, int command);
// Hides the commands the role may not give, and a menu left without any.
void HideRefused(Role role, QMenuBar* menuBar);
void HideRefused(Role role, QMenu* menu);

} // namespace RoleLimits
