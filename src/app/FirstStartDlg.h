#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The first start of a studio without a database: asks for the first user's name and password
// (the password twice) and makes the database the database tool's create makes, or lets a desk
// choose the studio's server instead ("连接服务器..."), which makes no file. Result: Accepted once
// the database is there or a server is chosen, Rejected when the user leaves without either.
class CFirstStartDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CFirstStartDlg(const QString& dataDir, QWidget* parent = nullptr);

    // The button "创建" and Enter: checks what was typed, then makes the database.
    void accept() override;

  private:
    QLineEdit* AddField(const char* name, bool masked);
    // Refuses incomplete or unequal input, saying why.
    bool InputComplete();
    void Create();
    // A server chosen in the server dialog ends this dialog: the login goes to the server.
    void OnChooseServer();

    const QString m_dataDir;
    QLineEdit* m_editUser;
    QLineEdit* m_editPassword;
    QLineEdit* m_editRepeat;
    QPushButton* m_buttonCreate;
    QPushButton* m_buttonExit;
    QPushButton* m_buttonServer;
};
