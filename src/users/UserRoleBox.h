#pragma once

#include <QWidget>

class CAccessDb;
class QComboBox;

// The user page's choice of the selected user's role. A change is stored at once; one that would
// leave the studio without an owner is refused and the choice goes back.
class UserRoleBox : public QWidget {
    Q_OBJECT
  public:
    UserRoleBox(CAccessDb* pDb, QWidget* parent = nullptr);

    // Shows the role of `user`; an empty name (no user selected) leaves nothing to choose.
    void ShowUser(const QString& user);

  private:
    void OnRoleChosen(int index);

    CAccessDb* m_pDb;
    QComboBox* m_comboRole;
    QString m_user;
};
