#pragma once

#include <QWidget>

class CAccessDb;
class NameListBox;
class QPushButton;
class UserRoleBox;

// The settings page of the users who may log in (table admin): their names and roles, and adding
// a user, deleting one and changing a user's password. At least one owner always remains. Passwords are
// stored only as hashes and never shown. Changes are stored at once and need no reload of the main window, so
// the page never sets the settings dialog's changed flag.
class CUserPage : public QWidget {
    Q_OBJECT
  public:
    // The flag and the connection belong to the settings dialog and the main window.
    CUserPage(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);

    void OnOK(); // add a user
    void OnDeleteUser();
    void OnChangePassword();
    void OnSignInLog();

  private:
    void OnInitDialog();
    int EnsureConnection();
    int OpenAdminTable();
    // 1 when admin keeps a row once every row named `name` is gone, -1 when the database failed.
    int OtherUsersRemain(const QString& name);
    // Puts the hash of `newPassword` into the first of name's rows whose password is `oldPassword`;
    // 0 when none is, -1 when the database failed.
    int ReplacePassword(const QString& name, const QString& oldPassword, const QString& newPassword);

    CAccessDb* m_pDb;
    [[maybe_unused]] int* m_pChanged; // never written: user changes need no reload
    NameListBox* m_listUsers;
    QPushButton* m_buttonAdd;
    QPushButton* m_buttonDelete;
    QPushButton* m_buttonChangePassword;
    UserRoleBox* m_boxRole;
    QPushButton* m_buttonSignInLog;
};
