/*
 * Builds the dialog that asks for the first user's name and password and then creates the database
 * in the data folder, or ends once a server is chosen. Both the Create button and Enter go through
 * accept. It checks the input with InputComplete and then calls Create, which hands the work to
 * DatabaseCreation::Create. Only a created database, a database already there, or a chosen server
 * closes the dialog as Accepted. Every failure shows a message and leaves the dialog open for
 * another try.
 */
#include "app/FirstStartDlg.h"

#include "common/widgets/LimitedTextValidator.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/server/ServerChoice.h"
#include "filesafety/DatabaseCreation.h"
#include "users/ServerDlg.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption for messages about incomplete input; messages about a failed creation use the
// program name instead.
const QString kErrorCaption = "错误";

QLabel* RightAlignedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CFirstStartDlg::CFirstStartDlg(const QString& dataDir, QWidget* parent)
    : QDialog(parent), m_dataDir(dataDir) {
    setObjectName("CFirstStartDlg");
    setWindowTitle("创建数据库");
    setModal(true);
    auto* intro = new QLabel("没有找到数据库。请输入第一个用户的用户名和密码，\n"
                             "程序将在下面的数据文件夹中创建新的数据库：",
                             this);
    auto* folder = new QLabel(QDir::toNativeSeparators(dataDir), this);
    folder->setObjectName("m_staticFolder");
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* rule = new QLabel(
        QString("密码最多%1个字节（一个汉字算两个）。").arg(DatabaseCreation::kMaxPasswordBytes), this);
    m_editUser = AddField("m_editUser", false);
    m_editPassword = AddField("m_editPassword", true);
    m_editRepeat = AddField("m_editRepeat", true);
    m_buttonCreate = new QPushButton("创建", this);
    m_buttonCreate->setObjectName("m_buttonCreate");
    m_buttonCreate->setDefault(true);
    m_buttonExit = new QPushButton("退出", this);
    m_buttonExit->setObjectName("m_buttonExit");
    m_buttonServer = new QPushButton("连接服务器...", this);
    m_buttonServer->setObjectName("m_buttonServer");

    auto* fields = new QGridLayout;
    fields->addWidget(RightAlignedLabel("用户名：", this), 0, 0);
    fields->addWidget(m_editUser, 0, 1);
    fields->addWidget(RightAlignedLabel("密码：", this), 1, 0);
    fields->addWidget(m_editPassword, 1, 1);
    fields->addWidget(RightAlignedLabel("确认密码：", this), 2, 0);
    fields->addWidget(m_editRepeat, 2, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonServer);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonCreate);
    buttons->addWidget(m_buttonExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(folder);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(fields);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus moves through the fields, then Create, then Exit, and ends on the server button,
    // although that button sits first in its row.
    setTabOrder(m_editUser, m_editPassword);
    setTabOrder(m_editPassword, m_editRepeat);
    setTabOrder(m_editRepeat, m_buttonCreate);
    setTabOrder(m_buttonCreate, m_buttonExit);
    setTabOrder(m_buttonExit, m_buttonServer);
    m_editUser->setFocus();
    // Create is connected to the overriding accept, so a click checks the input instead of closing
    // the dialog at once.
    connect(m_buttonCreate, &QPushButton::clicked, this, &CFirstStartDlg::accept);
    connect(m_buttonExit, &QPushButton::clicked, this, &CFirstStartDlg::reject);
    connect(m_buttonServer, &QPushButton::clicked, this, &CFirstStartDlg::OnChooseServer);
}

void CFirstStartDlg::OnChooseServer() {
    // A server dialog that is accepted but leaves no connection text keeps this dialog open.
    // QDialog::accept is called directly, so this class's input checks are skipped.
    if (CServerDlg(this).exec() == QDialog::Accepted && !ServerChoice::ConnectionText().isEmpty())
        QDialog::accept();
}

// Each field takes what the login takes of a password: ten bytes.
QLineEdit* CFirstStartDlg::AddField(const char* name, bool masked) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    // The validator is a child of the edit, so it lives and goes with it.
    new LimitedTextValidator(DatabaseCreation::kMaxPasswordBytes, CharFilter::SingleLine, edit);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void CFirstStartDlg::accept() {
    // Incomplete input closes nothing; Create decides whether the dialog ends.
    if (InputComplete())
        Create();
}

bool CFirstStartDlg::InputComplete() {
    if (m_editUser->text().isEmpty() || m_editPassword->text().isEmpty()) {
        MessageService::Inform(this, "用户名或密码没输入完整！", kErrorCaption);
        return false;
    }
    if (m_editRepeat->text() != m_editPassword->text()) {
        MessageService::Inform(this, "两次输入的密码不一致！", kErrorCaption);
        // On a mismatch both password fields are emptied and focus goes back to the first one, so
        // the password is typed afresh while the user name is kept.
        m_editPassword->clear();
        m_editRepeat->clear();
        m_editPassword->setFocus();
        return false;
    }
    return true;
}

void CFirstStartDlg::Create() {
    const DatabaseCreation::Outcome outcome =
        DatabaseCreation::Create(m_dataDir, m_editUser->text(), m_editPassword->text());
    QString failure;
    switch (outcome.result) {
    case DatabaseCreation::Result::Created:
    case DatabaseCreation::Result::AlreadyThere: // made meanwhile by another hand: it is left as it is
        // This calls the base accept rather than the override, so the input is not checked again.
        QDialog::accept();
        return;
    case DatabaseCreation::Result::BadPassword:
        failure = QString("密码最多%1个字节！").arg(DatabaseCreation::kMaxPasswordBytes);
        break;
    case DatabaseCreation::Result::FoldersUncreatable:
        failure = "无法在数据文件夹“" + QDir::toNativeSeparators(m_dataDir) + "”中创建文件夹！";
        break;
    case DatabaseCreation::Result::Failed:
        // outcome.error carries the reason the creation gave, and it is shown after the fixed
        // text.
        failure = "创建数据库失败！\r\n错误信息:" + outcome.error;
        break;
    }
    // After the message the dialog stays open, so the user may correct the input and try again, or
    // leave with Exit.
    MessageService::Show(this,
                         {failure, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation});
}
