#pragma once

#include <QDialog>

class CAccessDb;
class QTableWidget;

// The newest logins and logouts, newest first, for the owner to look through.
class SignInLogDlg : public QDialog {
    Q_OBJECT
  public:
    SignInLogDlg(CAccessDb& db, QWidget* parent = nullptr);

  private:
    QTableWidget* m_tableLog;
};
