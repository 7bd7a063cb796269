#include "app/RoleLimits.h"

#include "app/MainDlg.h"

#include <QMenu>
#include <QMenuBar>

namespace RoleLimits {

namespace {

std::optional<Right> RightOf(int command) {
    switch (command) {
    case CMainDlg::ID_BACKUP:
    // An export carries the records out of the program, as a backup does.
    case CMainDlg::ID_EXPORT:
    case CMainDlg::ID_CONTEXT_EXPORT:
        return Right::Export;
    case CMainDlg::ID_RESTORE:
        return Right::Restore;
    // The trash and a merge delete records, and show every field of both.
    case CMainDlg::ID_DELETE:
    case CMainDlg::ID_CONTEXT_DELETE:
    case CMainDlg::ID_TRASH:
    case CMainDlg::ID_MERGE:
    case CMainDlg::ID_CONTEXT_MERGE:
    // Undoing an import removes records, and an import may merge.
    case CMainDlg::ID_IMPORT:
    case CMainDlg::ID_UNDO_IMPORT:
        return Right::DeleteRecords;
    case CMainDlg::ID_SETTINGS_RECEPTIONISTS:
    case CMainDlg::ID_SETTINGS_PACKAGES:
    case CMainDlg::ID_SETTINGS_FOLLOWUPS:
        return Right::NameLists;
    case CMainDlg::ID_SETTINGS_USERS:
        return Right::ManageUsers;
    case CMainDlg::ID_SETTINGS_SYSTEM:
        return Right::SystemParameters;
    default:
        return std::nullopt;
    }
}

// The list column a sort command of the menu bar or the context menu sorts by; -1 for another.
int SortColumn(int command) {
    for (const int first : {int(CMainDlg::ID_SORT_FIRST), int(CMainDlg::ID_CONTEXT_SORT_FIRST)})
        if (command >= first && command < first + CMainDlg::kSortItems)
            return command - first;
    return -1;
}

} // namespace

bool Allows(Role role, int command) {
    if (const std::optional<Right> right = RightOf(command))
        return Roles::Allows(role, *right);
    const int column = SortColumn(command);
    return column < 0 || Roles::Shows(role, CustomerFields::kFields[size_t(column)]);
}

void HideRefused(Role role, QMenu* menu) {
    bool anyShown = false;
    for (QAction* action : menu->actions()) {
        if (QMenu* inner = action->menu())
            HideRefused(role, inner);
        else if (!action->isSeparator())
            action->setVisible(Allows(role, action->data().toInt()));
        anyShown = anyShown || (action->isVisible() && !action->isSeparator());
    }
    menu->menuAction()->setVisible(anyShown);
}

void HideRefused(Role role, QMenuBar* menuBar) {
    for (QAction* action : menuBar->actions())
        if (QMenu* menu = action->menu())
            HideRefused(role, menu);
}

} // namespace RoleLimits
