#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog "连接服务器" with which a desk chooses its database: a PostgreSQL server
// (server, port, database, user) or the embedded file. A typed password goes to the user's
// password file only and is never shown again. While LUMESTRA_DB_URL decides, the dialog shows
// that choice and changes nothing.
// Result: Accepted when the choice was saved or cleared, Rejected when nothing changed.
class CServerDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CServerDlg(QWidget* parent = nullptr);

    // "确定": checks the fields, saves the password and the choice, and closes.
    void accept() override;

  private:
    void BuildControls();
    void ShowChoice();
    void OnUseFile();
    void Tell(const QString& text);

    QLineEdit* m_editHost;
    QLineEdit* m_editPort;
    QLineEdit* m_editDatabase;
    QLineEdit* m_editUser;
    QLineEdit* m_editPassword;
    QLabel* m_labelCurrent;
    QLabel* m_labelEnvironment;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonUseFile;
    QPushButton* m_buttonCancel;
};
