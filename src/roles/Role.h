#pragma once

#include "db/core/CustomerFields.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a user of the program may do. A user whose role was never set is an owner, so databases
// made before roles existed keep working as they did.
// In the order of what they may do, most first.
enum class Role { Owner, Manager, Receptionist };

// The things a role may be refused.
enum class Right {
    ManageUsers,      // the user page, users' roles, the sign-in log
    Restore,          // putting a backup back
    SystemParameters, // the system parameter page
    NameLists,        // the receptionist, package and follow-up pages
    DeleteRecords,
    Export,     // backups and exports: they carry every record out of the program
    SeeAmounts, // the amount fields (the fields of kind Money)
};

namespace Roles {

// "店主", "经理", "前台": also the stored form and what `lumestra-db grant --as` takes.
QString Name(Role role);
std::optional<Role> FromName(const QString& name);
// Every role's name, owner first.
QStringList Names();

bool Allows(Role role, Right right);
// The role that may do less of the two.
Role Stricter(Role a, Role b);

// Whether a role sees the field at all: in the list, the editor, the queries, the search and the
// sort menus.
bool Shows(Role role, const CustomerFields::Field& field);

} // namespace Roles
