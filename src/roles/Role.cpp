/*
 * Maps roles to their stored names and decides what each role may do and see.
 */
#include "roles/Role.h"

#include <algorithm>

namespace Roles {

QString Name(Role role) {
    switch (role) {
    case Role::Owner:
        return "店主";
    case Role::Manager:
        return "经理";
    case Role::Receptionist:
        return "前台";
    }
    return {};
}

std::optional<Role> FromName(const QString& name) {
    // This is built on Name, so a name read back always matches the name written; an unknown name
    // gives nullopt.
    for (Role role : {Role::Owner, Role::Manager, Role::Receptionist})
        if (Name(role) == name)
            return role;
    return std::nullopt;
}

QStringList Names() {
    return {Name(Role::Owner), Name(Role::Manager), Name(Role::Receptionist)};
}

bool Allows(Role role, Right right) {
    switch (role) {
    case Role::Owner:
        return true;
    case Role::Manager:
        // A manager is refused only user management, restore and system parameters. A receptionist
        // is refused every listed right.
        return right != Right::ManageUsers && right != Right::Restore && right != Right::SystemParameters;
    case Role::Receptionist:
        return false;
    }
    return false;
}

Role Stricter(Role a, Role b) {
    // This relies on the enum order, owner first: Stricter(Owner, Manager) is Manager.
    return std::max(a, b);
}

bool Shows(Role role, const CustomerFields::Field& field) {
    return field.kind != CustomerFields::Kind::Money || Allows(role, Right::SeeAmounts);
}

} // namespace Roles
