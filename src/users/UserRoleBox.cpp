/*
 * Shows and changes one user's role in a combo box whose indexes are the Role values, in the order
 * Roles::Names lists them. ShowUser rereads the stored role after every choice, so the box ends on
 * what the database holds.
 */
#include "users/UserRoleBox.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "roles/UserRoles.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

UserRoleBox::UserRoleBox(CAccessDb* pDb, QWidget* parent) : QWidget(parent), m_pDb(pDb) {
    setObjectName("m_boxRole");
    auto* label = new QLabel("角色：", this);
    m_comboRole = new QComboBox(this);
    m_comboRole->setObjectName("m_comboRole");
    m_comboRole->addItems(Roles::Names());
    label->setBuddy(m_comboRole);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_comboRole);
    connect(m_comboRole, &QComboBox::activated, this, &UserRoleBox::OnRoleChosen);
    ShowUser({});
}

void UserRoleBox::ShowUser(const QString& user) {
    m_user = user;
    const std::optional<Role> role =
        user.isEmpty() || !EnsureConnection(*m_pDb) ? std::nullopt : UserRoles(*m_pDb).RoleOf(user);
    const QSignalBlocker quiet(m_comboRole);
    // No user, no connection or no stored role gives index -1, which is an empty choice, and
    // disables the box.
    m_comboRole->setCurrentIndex(role ? int(*role) : -1);
    m_comboRole->setEnabled(role.has_value());
}

void UserRoleBox::OnRoleChosen(int index) {
    const Role chosen = Role(index);
    if (m_user.isEmpty() || !EnsureConnection(*m_pDb))
        return;
    UserRoles roles(*m_pDb);
    if (chosen != Role::Owner) {
        const std::optional<bool> ownerRemains = roles.OtherOwnerRemains(m_user);
        // Choosing Owner skips this check. An empty optional means a failed read and restores the
        // shown role silently; only false tells the user.
        if (ownerRemains == false)
            MessageService::Inform(this, "你需要保留至少一个店主！", ProgramInfo::ProgramName());
        if (ownerRemains != true) {
            ShowUser(m_user);
            return;
        }
    }
    roles.SetRole(m_user, chosen);
    ShowUser(m_user);
}
