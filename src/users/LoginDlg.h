#pragma once

#include "users/DateTimeSettings.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The login that stands between start-up and the record list: only a user name and password
// found in table admin let the program go on. It also shows today's date and opens the
// desktop's date and time settings, since typed dates and the quick queries rely on the clock.
// Result: Accepted after a successful login, Rejected when the user leaves.
class CLoginDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CLoginDlg(DateTimeSettings dateTimeSettings = DateTimeSettings(), QWidget* parent = nullptr);

    // "2005年3月8日": year, month and day without leading zeros.
    static QString FormatTodayText(const QDate& date);

    // The login attempt (the default button "登陆" and Enter).
    void accept() override;
    // The user name the login was made with.
    QString UserName() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildControls();
    void UpdateDateLabel();
    void OnResetTime();
    void OnChooseServer();

    QPushButton* m_buttonLogin;
    QPushButton* m_buttonExit;
    QLineEdit* m_editUser;
    QLineEdit* m_editPassword;
    QPushButton* m_buttonResetTime;
    QLabel* m_staticDate;
    QPushButton* m_buttonServer;

    DateTimeSettings m_dateTimeSettings;
    QString m_lastDateText;
    bool m_focusSet = false;
};
