#pragma once

#include "roles/Role.h"

#include <QMap>
#include <QString>

#include <optional>

class CAccessDb;

// The users' roles as the database keeps them: a row per user who is no owner. Every answer is
// read afresh, so a change made at another desk counts at once. nullopt: the database failed
// (the connection has reported it).
class UserRoles {
  public:
    explicit UserRoles(CAccessDb& db) : m_db(db) {}

    std::optional<Role> RoleOf(const QString& user);
    // Each user of table admin with the role; a name listed twice counts once.
    std::optional<QMap<QString, Role>> Users();
    bool SetRole(const QString& user, Role role);
    // The role row of a user that has gone.
    bool Forget(const QString& user);
    // Whether some other user than `user` is an owner: what keeps the studio able to manage users.
    std::optional<bool> OtherOwnerRemains(const QString& user);
    // The most the connection's login lets a desk do, whoever uses it: on a server, a login that
    // may not read the amounts works as a receptionist, one that may not add users as a manager.
    Role LoginRole();

  private:
    CAccessDb& m_db;
};
