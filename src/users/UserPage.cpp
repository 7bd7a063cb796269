/*
 * Drives the user page's buttons against table admin through the shared CAccessDb. Each handler
 * first ensures the connection, then opens a recordset or executes a statement, and treats any
 * result other than 1 as a failure that ends the action without a message of its own. The list box
 * mirrors the names and is changed only after the database calls report success. Selecting a name
 * makes the role box show that user's role.
 */
#include "users/UserPage.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "users/NameListBox.h"
#include "users/NamePasswordDlg.h"
#include "users/SignInLogDlg.h"
#include "users/UserRoleBox.h"
#include "roles/UserRoles.h"
#include "passwords/PasswordHash.h"

#include <QPushButton>

namespace {

// OnDeleteUser, OtherUsersRemain and ReplacePassword also spell 用户名 out in their SQL text, so
// renaming the column means changing both places.
const QString kNameColumn = "用户名";
const QString kPasswordColumn = "密码";

} // namespace

CUserPage::CUserPage(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : QWidget(parent), m_pDb(pDb), m_pChanged(pChanged) {
    setObjectName("CUserPage");
    m_listUsers = new NameListBox(this);
    m_listUsers->setObjectName("m_listUsers");
    m_buttonAdd = NewPageButton("添加用户", "m_buttonAdd", this);
    m_buttonDelete = NewPageButton("删除用户", "m_buttonDelete", this);
    m_buttonChangePassword = NewPageButton("更改密码", "m_buttonChangePassword", this);
    m_boxRole = new UserRoleBox(pDb, this);
    m_buttonSignInLog = NewPageButton("登录记录", "m_buttonSignInLog", this);
    ArrangeListPage(this, "用户列表", m_listUsers,
                    {m_buttonAdd, m_buttonDelete, m_buttonChangePassword, m_boxRole, m_buttonSignInLog});
    connect(m_buttonSignInLog, &QPushButton::clicked, this, &CUserPage::OnSignInLog);
    connect(m_listUsers, &QListWidget::itemSelectionChanged, this, [this] {
        m_boxRole->ShowUser(m_listUsers->SelectedRow() < 0 ? QString() : m_listUsers->SelectedName());
    });
    connect(m_buttonAdd, &QPushButton::clicked, this, &CUserPage::OnOK);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CUserPage::OnDeleteUser);
    connect(m_buttonChangePassword, &QPushButton::clicked, this, &CUserPage::OnChangePassword);
    OnInitDialog();
}

void CUserPage::OnInitDialog() {
    if (EnsureConnection() == 1)
        m_listUsers->Fill(*m_pDb, "admin", kNameColumn);
}

int CUserPage::EnsureConnection() {
    return ::EnsureConnection(*m_pDb);
}

int CUserPage::OpenAdminTable() {
    return m_pDb->OpenRecordset("SELECT * FROM admin");
}

void CUserPage::OnOK() {
    CNamePasswordDlg prompt("用户名：", "密码:", "添加用户", "添加", 2, this);
    // A name already listed brings the prompt back for another try. Any other name ends the loop
    // after one attempt, whether the insert succeeded or not.
    while (prompt.DoModal() == QDialog::Accepted) {
        const QString name = prompt.m_result1;
        if (m_listUsers->Contains(name)) {
            MessageService::Inform(this, "此用户已经存在，未被添加！", ProgramInfo::ProgramName());
            continue;
        }
        // Only the hash is stored, and the new name goes to the top of the list only when the
        // connection, the table and the insert all returned 1.
        if (EnsureConnection() == 1 && OpenAdminTable() == 1 &&
            m_pDb->AddNewRecord({kNameColumn, kPasswordColumn}, {name, HashPassword(prompt.m_result2)}) == 1)
            m_listUsers->insertItem(0, name);
        return;
    }
}

void CUserPage::OnDeleteUser() {
    const int row = m_listUsers->SelectedRow();
    if (row < 0) {
        MessageService::Inform(this, "没有选定用户！", ProgramInfo::ProgramName());
        return;
    }
    const QString name = m_listUsers->item(row)->text();
    // Every row with the name goes, so a name listed twice must not take the last login with it.
    const int othersRemain = m_listUsers->count() < 2 ? 0 : OtherUsersRemain(name);
    // With fewer than two names listed, no query runs and the count is 0. A value of -1 means the
    // query failed, and the deletion stops silently.
    if (othersRemain < 0)
        return;
    if (othersRemain == 0) {
        MessageService::Inform(this, "你需要保留至少一个用户！", ProgramInfo::ProgramName());
        return;
    }
    // An empty optional is a failed read and ends quietly, while false refuses the deletion, so
    // the last owner is never deleted.
    const std::optional<bool> ownerRemains = UserRoles(*m_pDb).OtherOwnerRemains(name);
    if (!ownerRemains)
        return;
    if (!*ownerRemains) {
        MessageService::Inform(this, "你需要保留至少一个店主！", ProgramInfo::ProgramName());
        return;
    }
    if (!MessageService::Confirm(this, "是否删除此用户？    ", "确认删除"))
        return;
    // The list item is taken out and freed only when both the admin delete and forgetting the role
    // report success.
    if (m_pDb->Execute("DELETE FROM admin WHERE 用户名 = ?", {name}) == 1 && UserRoles(*m_pDb).Forget(name))
        delete m_listUsers->takeItem(row);
}

int CUserPage::OtherUsersRemain(const QString& name) {
    if (EnsureConnection() != 1 || m_pDb->OpenRecordset("SELECT * FROM admin WHERE 用户名 <> ?", {name}) != 1)
        return -1;
    // The result is 1 when any row remains and 0 otherwise, not the number of rows.
    return m_pDb->GetRecordCount() > 0 ? 1 : 0;
}

void CUserPage::OnChangePassword() {
    const int row = m_listUsers->SelectedRow();
    if (row < 0) {
        MessageService::Inform(this, "没有选择用户!", ProgramInfo::ProgramName());
        return;
    }
    const QString name = m_listUsers->item(row)->text();
    CNamePasswordDlg prompt("旧密码：", "新密码", "更改用户[" + name + "]的密码", "更改", 2, this);
    prompt.m_maskFirst = true;
    // A mistyped new password would lock the user out.
    prompt.m_repeatLabel = "确认新密码：";
    // A wrong old password informs the user and shows the prompt again. Success and a database
    // failure both end the loop.
    while (prompt.DoModal() == QDialog::Accepted) {
        const int replaced = ReplacePassword(name, prompt.m_result1, prompt.m_result2);
        if (replaced < 0)
            return;
        if (replaced == 1) {
            MessageService::Inform(this, "成功更改一个用户密码！", ProgramInfo::ProgramName());
            return;
        }
        MessageService::Inform(this, "输入旧密码错误！", ProgramInfo::ProgramName());
    }
}

// A password still stored in the clear passes as typed and is replaced by its hash like any other.
int CUserPage::ReplacePassword(const QString& name, const QString& oldPassword, const QString& newPassword) {
    if (EnsureConnection() != 1 || m_pDb->OpenRecordset("SELECT * FROM admin WHERE 用户名 = ?", {name}) != 1)
        return -1;
    const int rows = m_pDb->GetRecordCount();
    // Walks every row with the name, since a name can appear more than once. The first row whose
    // stored text verifies is the one updated, because the cursor stands on it.
    for (int i = 0; i < rows; ++i, m_pDb->MoveNext()) {
        QString stored;
        if (m_pDb->GetFieldText(kPasswordColumn, stored) != 1)
            return -1;
        if (VerifyPassword(oldPassword, stored))
            return m_pDb->UpdateRecord({kPasswordColumn}, {HashPassword(newPassword)}) == 1 ? 1 : -1;
    }
    // This also covers a name with no rows at all.
    return 0;
}

void CUserPage::OnSignInLog() {
    SignInLogDlg(*m_pDb, this).exec();
}
