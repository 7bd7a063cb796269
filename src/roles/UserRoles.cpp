/*
 * Keeps users' roles in a side table, where a user with no row is an owner. RoleOf and Users read
 * that table, SetRole and Forget change it, and OtherOwnerRemains checks the combined list.
 * LoginRole instead derives a role from what the current connection may read and insert.
 */
#include "roles/UserRoles.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"

namespace {

using namespace SideTables;

const QString kAdminTable = "admin";
const QString kAdminNameColumn = "用户名";

} // namespace

std::optional<Role> UserRoles::RoleOf(const QString& user) {
    if (m_db.OpenRecordset(QString("SELECT * FROM %1 WHERE %2 = ?").arg(kRolesTable, kRolesUserColumn),
                           {user}) != 1)
        return std::nullopt;
    QString name;
    // A user with no row in the roles table is an owner, even a name that is in no table at all.
    if (m_db.GetRecordCount() == 0)
        return Role::Owner;
    if (m_db.GetFieldText(kRolesRoleColumn, name) != 1)
        return std::nullopt;
    // A role this program does not know grants nothing beyond the least one.
    return Roles::FromName(name).value_or(Role::Receptionist);
}

std::optional<QMap<QString, Role>> UserRoles::Users() {
    QMap<QString, Role> users;
    if (m_db.OpenRecordset("SELECT * FROM " + kAdminTable) != 1)
        return std::nullopt;
    for (int row = m_db.GetRecordCount(); row > 0; --row, m_db.MoveNext()) {
        QString name;
        if (m_db.GetFieldText(kAdminNameColumn, name) != 1)
            return std::nullopt;
        // Every account starts as owner. The roles table then changes only names already listed
        // here, so a roles row for an unknown user is ignored.
        users.insert(name, Role::Owner);
    }
    if (m_db.OpenRecordset("SELECT * FROM " + kRolesTable) != 1)
        return std::nullopt;
    for (int row = m_db.GetRecordCount(); row > 0; --row, m_db.MoveNext()) {
        QString name;
        QString role;
        if (m_db.GetFieldText(kRolesUserColumn, name) != 1 || m_db.GetFieldText(kRolesRoleColumn, role) != 1)
            return std::nullopt;
        if (users.contains(name))
            users[name] = Roles::FromName(role).value_or(Role::Receptionist);
    }
    return users;
}

// An owner has no row, so that "no row" keeps meaning owner.
bool UserRoles::SetRole(const QString& user, Role role) {
    // Removing first leaves at most one row for the user after the insert. When the delete is not
    // reported as done, nothing is inserted.
    if (!Forget(user))
        return false;
    return role == Role::Owner || m_db.Execute(QString("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                                   .arg(kRolesTable, kRolesUserColumn, kRolesRoleColumn),
                                               {user, Roles::Name(role)}) == 1;
}

bool UserRoles::Forget(const QString& user) {
    return m_db.Execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(kRolesTable, kRolesUserColumn), {user}) ==
           1;
}

std::optional<bool> UserRoles::OtherOwnerRemains(const QString& user) {
    const std::optional<QMap<QString, Role>> users = Users();
    if (!users)
        return std::nullopt;
    // True when any user other than `user` is an owner; a failed read gives nullopt, not false.
    for (auto it = users->cbegin(); it != users->cend(); ++it)
        if (it.key() != user && it.value() == Role::Owner)
            return true;
    return false;
}

Role UserRoles::LoginRole() {
    // Unreadable customer columns mean a receptionist. Otherwise, insert rights on the admin table
    // tell an owner from a manager.
    if (!m_db.UnreadableColumns(CustomerTable::kTable).isEmpty())
        return Role::Receptionist;
    return m_db.MayInsert(kAdminTable) ? Role::Owner : Role::Manager;
}
