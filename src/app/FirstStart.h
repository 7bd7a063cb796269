#pragma once

#include <QString>

class QWidget;

// What start-up makes sure of before the main window: the data folder takes files, and a studio
// without a database is offered a new one. A database already there is never touched here.
namespace FirstStart {

enum class Outcome { Ready, Cancelled, FolderUnusable };

// The data folder exists (made when missing) and a file can be written into it.
bool FolderTakesFiles(const QString& folder);

// Checks the data folder (one message naming it when it cannot be used) and, without a database,
// runs the first-start dialog. Cancelling it leaves nothing behind, not even the data folder.
Outcome PrepareData(QWidget* owner = nullptr);

} // namespace FirstStart
