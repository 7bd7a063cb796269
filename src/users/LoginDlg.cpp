#include "users/LoginDlg.h"

#include "common/widgets/DbMessages.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "passwords/PasswordHash.h"
#include "users/ServerDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kErrorCaption = "错误";
constexpr int kDateTickMs = 100;
// Dialog template 203 x 90 dialog units at 宋体 10 pt.
constexpr QSize kTemplateSize(400, 190);

enum class LoginCheck { Passed, Refused, DatabaseFailed, EngineError };

// One attempt on a connection of its own to the chosen database, closed when the attempt ends,
// so that an attempt after a change of server reaches the new one. The name is bound as a
// parameter; every admin row with that name gets its chance.
LoginCheck CheckLogin(const QString& user, const QString& password) {
    CAccessDb db;
    DbMessages::ShowErrorsOf(db);
    if (!EnsureConnection(db))
        return LoginCheck::DatabaseFailed;
    if (!db.OpenRecordset("SELECT * FROM admin WHERE 用户名 = ?", {user}))
        return LoginCheck::EngineError;
    const int rows = db.GetRecordCount();
    for (int row = 0; row < rows; ++row, db.MoveNext()) {
        QString stored;
        if (!db.GetFieldText("密码", stored))
            return LoginCheck::EngineError;
        if (VerifyPassword(password, stored))
            return LoginCheck::Passed;
    }
    return LoginCheck::Refused;
}

QLabel* RightAlignedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CLoginDlg::CLoginDlg(DateTimeSettings dateTimeSettings, QWidget* parent)
    : QDialog(parent), m_dateTimeSettings(std::move(dateTimeSettings)) {
    setWindowTitle("登陆Lumestra");
    setModal(true);
    BuildControls();

    UpdateDateLabel();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CLoginDlg::UpdateDateLabel);
    timer->start(kDateTickMs);
}

void CLoginDlg::BuildControls() {
    m_buttonLogin = new QPushButton("登陆", this);
    m_buttonLogin->setObjectName("m_buttonLogin");
    m_buttonLogin->setDefault(true);
    m_buttonExit = new QPushButton("退出", this);
    m_buttonExit->setObjectName("m_buttonExit");
    QLabel* userLabel = RightAlignedLabel("用户名：", "m_labelUser", this);
    QLabel* passwordLabel = RightAlignedLabel("密码：", "m_labelPassword", this);
    m_editUser = new QLineEdit(this);
    m_editUser->setObjectName("m_editUser");
    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName("m_editPassword");
    m_editPassword->setEchoMode(QLineEdit::Password);

    auto* timeGroup = new QGroupBox("系统时间", this);
    timeGroup->setObjectName("m_groupTime");
    m_buttonResetTime = new QPushButton("重新设置", timeGroup);
    m_buttonResetTime->setObjectName("m_buttonResetTime");
    auto* todayLabel = new QLabel("今天是：", timeGroup);
    todayLabel->setObjectName("m_labelToday");
    m_staticDate = new QLabel(timeGroup);
    m_staticDate->setObjectName("m_staticDate");
    // Outside the tab order, so that the login's keys stay as they were.
    m_buttonServer = new QPushButton("连接服务器...", this);
    m_buttonServer->setObjectName("m_buttonServer");
    m_buttonServer->setFocusPolicy(Qt::NoFocus);

    auto* timeLayout = new QHBoxLayout(timeGroup);
    timeLayout->addWidget(todayLabel);
    timeLayout->addWidget(m_staticDate, 1);
    timeLayout->addWidget(m_buttonResetTime);

    auto* layout = new QGridLayout(this);
    layout->addWidget(userLabel, 0, 0);
    layout->addWidget(m_editUser, 0, 1);
    layout->addWidget(m_buttonLogin, 0, 2);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(m_editPassword, 1, 1);
    layout->addWidget(m_buttonExit, 1, 2);
    layout->addWidget(timeGroup, 2, 0, 1, 3);
    layout->addWidget(m_buttonServer, 3, 0, 1, 3, Qt::AlignRight);
    layout->setColumnStretch(1, 1);

    setTabOrder(m_buttonLogin, m_buttonExit);
    setTabOrder(m_buttonExit, m_editUser);
    setTabOrder(m_editUser, m_editPassword);
    setTabOrder(m_editPassword, m_buttonResetTime);

    connect(m_buttonLogin, &QPushButton::clicked, this, &CLoginDlg::accept);
    connect(m_buttonExit, &QPushButton::clicked, this, &CLoginDlg::reject);
    connect(m_buttonResetTime, &QPushButton::clicked, this, &CLoginDlg::OnResetTime);
    connect(m_buttonServer, &QPushButton::clicked, this, &CLoginDlg::OnChooseServer);

    setFixedSize(sizeHint().expandedTo(kTemplateSize));
}

QString CLoginDlg::FormatTodayText(const QDate& date) {
    return QString("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

// Runs every tick; the label is set only when the day has changed, so it is not redrawn each time.
void CLoginDlg::UpdateDateLabel() {
    const QString text = FormatTodayText(QDate::currentDate());
    if (text == m_lastDateText)
        return;
    m_staticDate->setText(text);
    m_lastDateText = text;
}

// The dialog gives the focus to its first control, the login button; the user name edit takes
// it at the first paint so that typing can start at once.
void CLoginDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_focusSet)
        return;
    m_focusSet = true;
    m_editUser->setFocus();
}

void CLoginDlg::OnResetTime() {
    m_dateTimeSettings.Open(this);
}

// Each attempt opens its own connection, so the next one follows whatever the dialog chose.
void CLoginDlg::OnChooseServer() {
    CServerDlg(this).exec();
}

QString CLoginDlg::UserName() const {
    return m_editUser->text();
}

void CLoginDlg::accept() {
    const QString user = m_editUser->text();
    const QString password = m_editPassword->text();
    if (user.isEmpty() || password.isEmpty()) {
        MessageService::Inform(this, "用户名或密码没输入完整！", kErrorCaption);
        return;
    }
    switch (CheckLogin(user, password)) {
    case LoginCheck::Passed:
        QDialog::done(Accepted);
        return;
    case LoginCheck::DatabaseFailed:
        MessageService::Inform(this, "数据库可能已经损坏！         ", kErrorCaption);
        break;
    case LoginCheck::Refused:
        MessageService::Inform(this, "用户名或密码错误！           ", kErrorCaption);
        break;
    case LoginCheck::EngineError:
        // The connection layer has already shown the engine's own text.
        break;
    }
    m_editUser->setFocus();
}
