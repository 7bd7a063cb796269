/*
 * Edits which database server the program connects to. ShowChoice fills the fields from the saved
 * connection text through ServerChoice. accept merges the edited fields back into that text,
 * checks it, writes any typed password to the password file and saves the text. OnUseFile clears
 * the choice so that the local data file is used instead. When the environment decides the server,
 * the fields are read-only, the file button is off and OK closes with Rejected without saving.
 * Each failure is reported under the dialog's caption and leaves the dialog open.
 */
#include "users/ServerDlg.h"

#include "common/core/MessageService.h"
#include "db/server/PgPassFile.h"
#include "db/server/ServerChoice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = "连接服务器";
// The port shown when the saved choice names none.
const QString kDefaultPort = "5432";

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel* Note(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

CServerDlg::CServerDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CServerDlg");
    setWindowTitle(kCaption);
    setModal(true);
    BuildControls();
    ShowChoice();
}

void CServerDlg::BuildControls() {
    m_editHost = Edit("m_editHost", this);
    m_editPort = Edit("m_editPort", this);
    // Only whole numbers from 1 to 65535 can be typed, though the field can still be left empty.
    m_editPort->setValidator(new QIntValidator(1, 65535, m_editPort));
    m_editDatabase = Edit("m_editDatabase", this);
    m_editUser = Edit("m_editUser", this);
    m_editPassword = Edit("m_editPassword", this);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_labelCurrent = Note({}, "m_labelCurrent", this);
    m_labelEnvironment =
        Note("服务器由环境变量 LUMESTRA_DB_URL 决定，这里不能修改。", "m_labelEnvironment", this);
    QLabel* passwordNote = Note("密码只写入本机的密码文件（~/.pgpass），以后不再显示；空着则不改。",
                                "m_labelPasswordNote", this);
    QLabel* tlsNote = Note("连接另一台计算机上的服务器时，用 TLS 验证服务器的证书"
                           "（根证书放在 ~/.postgresql/root.crt）。",
                           "m_labelTls", this);
    m_buttonOk = Button("确定", "m_buttonOk", this);
    m_buttonOk->setDefault(true);
    m_buttonUseFile = Button("使用本机数据文件", "m_buttonUseFile", this);
    m_buttonCancel = Button("取消", "m_buttonCancel", this);

    auto* fields = new QFormLayout;
    // Each pair is a caption and its edit. The loop makes a buddy label for each, in this order.
    const std::pair<const char*, QLineEdit*> rows[] = {{"服务器：", m_editHost},
                                                       {"端口：", m_editPort},
                                                       {"数据库：", m_editDatabase},
                                                       {"用户名：", m_editUser},
                                                       {"密码：", m_editPassword}};
    for (const auto& [caption, edit] : rows) {
        auto* label = new QLabel(caption, this);
        // m_editHost's label is m_labelHost, and so on.
        label->setObjectName(edit->objectName().replace("m_edit", "m_label"));
        label->setBuddy(edit);
        fields->addRow(label, edit);
    }
    // An empty label places the note under the edit column.
    fields->addRow(QString(), passwordNote);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonUseFile);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelCurrent);
    layout->addWidget(m_labelEnvironment);
    layout->addLayout(fields);
    layout->addWidget(tlsNote);
    layout->addLayout(buttons);
    m_editHost->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    setTabOrder(m_editHost, m_editPort);
    setTabOrder(m_editPort, m_editDatabase);
    setTabOrder(m_editDatabase, m_editUser);
    setTabOrder(m_editUser, m_editPassword);
    setTabOrder(m_editPassword, m_buttonOk);
    setTabOrder(m_buttonOk, m_buttonUseFile);
    setTabOrder(m_buttonUseFile, m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &CServerDlg::accept);
    connect(m_buttonUseFile, &QPushButton::clicked, this, &CServerDlg::OnUseFile);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CServerDlg::reject);
}

// The fields start from the choice in use; the password field always starts empty.
void CServerDlg::ShowChoice() {
    // An empty connection text means no server is chosen and the local data file is in use.
    const QString text = ServerChoice::ConnectionText();
    m_labelCurrent->setText("现在使用：" +
                            (text.isEmpty() ? "本机数据文件" : "服务器 " + ServerChoice::DisplayText(text)));
    const ServerChoice::Fields fields = ServerChoice::FieldsOf(text);
    m_editHost->setText(fields.host);
    m_editPort->setText(fields.port.isEmpty() ? kDefaultPort : fields.port);
    m_editDatabase->setText(fields.database);
    m_editUser->setText(fields.user);

    const bool environment = ServerChoice::ChosenByEnvironment();
    m_labelEnvironment->setVisible(environment);
    // When the environment decides, all five fields become read-only and only OK and Cancel stay
    // usable.
    for (QLineEdit* edit : {m_editHost, m_editPort, m_editDatabase, m_editUser, m_editPassword})
        edit->setReadOnly(environment);
    m_buttonUseFile->setEnabled(!environment);
    m_editHost->setFocus();
}

void CServerDlg::accept() {
    if (ServerChoice::ChosenByEnvironment()) {
        // Nothing may be saved under the environment's choice, so OK ends like Cancel, with
        // Rejected.
        QDialog::reject();
        return;
    }
    // Blanks around each field are dropped before checking and saving.
    const ServerChoice::Fields fields{m_editHost->text().trimmed(), m_editPort->text().trimmed(),
                                      m_editDatabase->text().trimmed(), m_editUser->text().trimmed()};
    // The database name is the only field required here. The others are left to Check, which tests
    // the merged text.
    if (fields.database.isEmpty()) {
        Tell("请输入数据库的名称。");
        m_editDatabase->setFocus();
        return;
    }
    // The fields are merged into the connection text in use rather than building a new one.
    const QString text = ServerChoice::WithFields(ServerChoice::ConnectionText(), fields);
    // A non-empty result is the fault message to show.
    const QString fault = ServerChoice::Check(text);
    if (!fault.isEmpty()) {
        Tell(fault);
        m_editHost->setFocus();
        return;
    }
    const QString password = m_editPassword->text();
    // The password is written before the choice is saved, so a password-file failure leaves the
    // saved choice unchanged. An empty field changes neither.
    if (!password.isEmpty() &&
        !ServerChoice::SavePassword(fields.host, fields.port, fields.database, fields.user, password)) {
        Tell("密码无法写入密码文件 " + PgPassFile::Path() + "。");
        return;
    }
    // Cleared once stored, so the password does not stay in the field if saving the choice then
    // fails.
    m_editPassword->clear();
    if (!ServerChoice::Save(text)) {
        Tell("服务器的设置无法写入 " + ServerChoice::SettingsFilePath() + "。");
        return;
    }
    QDialog::accept();
}

void CServerDlg::OnUseFile() {
    // Clearing the saved choice switches to the local data file. The dialog closes with Accepted
    // only if that write succeeded.
    if (!ServerChoice::Clear()) {
        Tell("服务器的设置无法写入 " + ServerChoice::SettingsFilePath() + "。");
        return;
    }
    QDialog::accept();
}

void CServerDlg::Tell(const QString& text) {
    MessageService::Inform(this, text, kCaption);
}
