#pragma once

#include <QString>

// What a run killed halfway through a whole-file copy leaves behind: temporary copies, each a full
// copy of the customer data, and journals that no transaction needs any more.
namespace Leftovers {

// Removes the temporary copies made for targetPath (see ReplaceFile) and the journals set aside
// with them. Only for folders no other program writes copies into at the same time.
void RemoveCopiesOf(const QString& targetPath);

// Removes, in a folder backups are written to, the temporary copies of backups that nothing has
// written to for a while: one under way from another computer sharing the folder stays.
void RemoveBackupCopies(const QString& folder);

// Removes the journal beside a database file when the engine would ignore it (empty, or a zero
// first byte): one that still holds a transaction to roll back stays.
void RemoveInactiveJournal(const QString& databasePath);

} // namespace Leftovers
