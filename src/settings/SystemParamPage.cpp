#include "settings/SystemParamPage.h"

#include "common/widgets/FileChoice.h"
#include "common/widgets/LimitedTextValidator.h"
#include "common/core/MessageService.h"
#include "common/core/NewFolders.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseIdentity.h"
#include "autobackup/AutoBackupSettings.h"
#include "db/core/SettingsTables.h"
#include "maintenance/CopyFileDlg.h"
#include "print/LabelSettingsDlg.h"
#include "filesafety/MirrorMove.h"
#include "filesafety/WriteProblem.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNotSaved = "未保存设置";
const QString kForeignMirror = "同步数据库属于另一个数据库，没有被覆盖。";
const QString kServerKeepsData = "数据保存在服务器上，无需同步数据库";
constexpr int kFolderMaxBytes = 249;

// A group box holding one label and one control in a row.
QGroupBox* LabelledRow(const QString& caption, const QString& label, QWidget* control, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(label, group));
    row->addWidget(control, 1);
    return group;
}

// Opens this computer's label settings (label sheets, what labels say, calibration), which live
// outside the database.
QToolButton* LabelSettingsButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText("标签纸...");
    button->setObjectName("m_buttonLabelSettings");
    QObject::connect(button, &QToolButton::clicked, parent, [parent] { LabelSettingsDlg(parent).exec(); });
    return button;
}

// A folder field with its "选择..." button beside it: the folder dialog opens at the folder typed
// (or at `emptyMeans`, the folder an empty field stands for) and the choice replaces the text.
QWidget* WithFolderChoice(QLineEdit* field, const char* buttonName, const QString& emptyMeans = {}) {
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    layout->addWidget(field, 1);
    // A tool button: as low as the field, so the page keeps its height.
    auto* choose = new QToolButton(row);
    choose->setText("选择...");
    choose->setObjectName(buttonName);
    layout->addWidget(choose);
    QObject::connect(choose, &QToolButton::clicked, field, [field, emptyMeans] {
        const QString start = field->text().isEmpty() ? emptyMeans : field->text();
        const QString chosen = FileChoice::FolderName(field->window(), start);
        if (!chosen.isEmpty())
            field->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

} // namespace

int MatchingChoice(const QStringList& items, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = 1; i <= items.size(); ++i)
        if (items.at(i % items.size()).startsWith(text, Qt::CaseInsensitive))
            return i % items.size();
    return -1;
}

CSystemParamPage::CSystemParamPage(int* pChanged, CAccessDb* pDb, QWidget* parent)
    : QWidget(parent), m_pChanged(pChanged), m_pDb(pDb) {
    setObjectName("CSystemParamPage");
    m_buttonSave = new QPushButton("保存设置(&S)", this);
    m_buttonSave->setObjectName("m_buttonSave");
    m_buttonSave->setAutoDefault(false);
    m_editFolder = new QLineEdit(this);
    m_editFolder->setObjectName("m_editFolder");
    new LimitedTextValidator(kFolderMaxBytes, CharFilter::SingleLine, m_editFolder);
    m_comboLabelsPerRow = new QComboBox(this);
    m_comboLabelsPerRow->setObjectName("m_comboLabelsPerRow");
    m_comboLabelsPerRow->addItems({"1", "2"});
    m_comboLabelsPerRow->setCurrentIndex(-1);

    QGroupBox* safety = LabelledRow("数据库安全", "同步数据库路径：",
                                    WithFolderChoice(m_editFolder, "m_buttonChooseFolder"), this);
    QGroupBox* printing = LabelledRow("打印设置", "每行打印条数：", m_comboLabelsPerRow, this);
    printing->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    printing->layout()->addWidget(LabelSettingsButton(printing));
    QWidget* backups = BuildAutoBackupGroup();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(safety);
    layout->addWidget(printing);
    layout->addWidget(backups);
    layout->addStretch(1);
    layout->addLayout(buttons);
    const auto chooser = [this](const char* name) { return findChild<QToolButton*>(name); };
    const QList<QWidget*> order = {m_buttonSave,
                                   m_editFolder,
                                   chooser("m_buttonChooseFolder"),
                                   m_comboLabelsPerRow,
                                   m_groupAutoBackup,
                                   m_editBackupFolder,
                                   chooser("m_buttonChooseBackupFolder"),
                                   m_editSecondBackupFolder,
                                   chooser("m_buttonChooseSecondBackupFolder")};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(m_buttonSave, &QPushButton::clicked, this, &CSystemParamPage::OnSave);
    OnInitDialog();
}

// The group's own check box is the on/off switch; the folders are greyed while it is off.
QWidget* CSystemParamPage::BuildAutoBackupGroup() {
    m_groupAutoBackup = new QGroupBox("自动备份（每天一次及退出时）", this);
    m_groupAutoBackup->setObjectName("m_groupAutoBackup");
    m_groupAutoBackup->setCheckable(true);
    m_editBackupFolder = new QLineEdit(m_groupAutoBackup);
    m_editBackupFolder->setObjectName("m_editBackupFolder");
    m_editBackupFolder->setPlaceholderText(DefaultBackupFolder());
    m_editSecondBackupFolder = new QLineEdit(m_groupAutoBackup);
    m_editSecondBackupFolder->setObjectName("m_editSecondBackupFolder");
    m_editSecondBackupFolder->setPlaceholderText("可不填，例如U盘或网络共享");
    auto* grid = new QGridLayout(m_groupAutoBackup);
    grid->addWidget(new QLabel("备份文件夹：", m_groupAutoBackup), 0, 0);
    grid->addWidget(WithFolderChoice(m_editBackupFolder, "m_buttonChooseBackupFolder", DefaultBackupFolder()),
                    0, 1);
    grid->addWidget(new QLabel("第二备份文件夹：", m_groupAutoBackup), 1, 0);
    grid->addWidget(WithFolderChoice(m_editSecondBackupFolder, "m_buttonChooseSecondBackupFolder"), 1, 1);
    ShowAutoBackupSettings();
    return m_groupAutoBackup;
}

void CSystemParamPage::ShowAutoBackupSettings() {
    const AutoBackupSettings settings = AutoBackupSettings::Load();
    m_groupAutoBackup->setChecked(settings.enabled);
    m_editBackupFolder->setText(settings.folder);
    m_editSecondBackupFolder->setText(settings.secondFolder);
}

void CSystemParamPage::OnInitDialog() {
    if (!EnsureConnection())
        return;
    if (m_pDb->ServerMode()) {
        // The server keeps the data for every desk: there is no file of this desk to mirror.
        m_editFolder->setEnabled(false);
        m_editFolder->setPlaceholderText(kServerKeepsData);
    }
    if (m_pDb->OpenRecordset(SystemSettingsTable::SelectAll()) != 1 || m_pDb->GetRecordCount() <= 0)
        return;
    QString folder;
    QString labelsPerRow;
    if (m_pDb->GetFieldText(SystemSettingsTable::kMirrorFolderColumn, folder) != 1)
        return;
    if (!m_pDb->ServerMode()) {
        SetTextWhole(m_editFolder, folder);
        m_mirrorFilePath = folder + DataFiles::kMirrorFileName;
    }
    if (m_pDb->GetFieldText(SystemSettingsTable::kLabelsPerRowColumn, labelsPerRow) != 1)
        return;
    QStringList items;
    for (int i = 0; i < m_comboLabelsPerRow->count(); ++i)
        items.append(m_comboLabelsPerRow->itemText(i));
    m_comboLabelsPerRow->setCurrentIndex(MatchingChoice(items, labelsPerRow));
}

bool CSystemParamPage::EnsureConnection() {
    return ::EnsureConnection(*m_pDb) == 1;
}

// The setting is stored only once the new mirror is whole and the connection writes to it, so
// the 系统设置 row of both files names the new folder.
void CSystemParamPage::OnSave() {
    if (m_pDb->ServerMode()) {
        SaveWithoutMirror();
        return;
    }
    const QString text = m_editFolder->text();
    if (text.isEmpty()) {
        Inform("同步数据库路径不能为空！", ProgramInfo::ProgramName());
        return;
    }
    const QString folder = text.endsWith('/') ? text : text + '/';
    OfferToMakeFolder(folder);
    const QString mirrorPath = folder + DataFiles::kMirrorFileName;
    if (BelongsToAnother(mirrorPath)) {
        Inform(kForeignMirror + "请选择另一个文件夹。", kNotSaved);
        return;
    }
    const MirrorMove move(MainDatabasePath(), m_mirrorFilePath, mirrorPath);
    if (!CreateMirror(mirrorPath))
        return;
    const QString previousMirror = m_pDb->MirrorPath();
    if (!AttachMirror(mirrorPath) || !StoreSettings(folder)) {
        // Later writes keep reaching the mirror of the folder still stored; the new copy would be
        // a copy of the data that no setting names.
        AttachMirror(previousMirror);
        if (!SameFile(mirrorPath, m_mirrorFilePath))
            QFile::remove(mirrorPath);
        return;
    }
    // The connection has left the previous mirror file, which nothing names any more (one of
    // another database, named in a copy of its data folder, stays that database's).
    if (!SameFile(m_mirrorFilePath, mirrorPath) && !BelongsToAnother(m_mirrorFilePath))
        QFile::remove(m_mirrorFilePath);
    m_mirrorFilePath = mirrorPath;
    // The new mirror is a whole copy and took the settings' write with the database, so the
    // refresh after the dialog has nothing to copy again.
    m_pDb->SetMirrorInStep(mirrorPath);
    SettingsStored();
}

// On a server the stored folder stays as it is: only the labels per row and the automatic
// backups are saved.
void CSystemParamPage::SaveWithoutMirror() {
    if (StoreSettings({}))
        SettingsStored();
}

void CSystemParamPage::SettingsStored() {
    *m_pChanged = 1;
    if (!StoreAutoBackupSettings()) {
        Inform("自动备份设置未能保存！", kNotSaved);
        return;
    }
    Inform("已经成功保存设置！", ProgramInfo::ProgramName());
}

// The copy goes into a temporary file renamed over the mirror only when it is whole, so the
// mirror the connection has open is never rewritten under it and a failed copy leaves nothing.
bool CSystemParamPage::CreateMirror(const QString& mirrorPath) {
    switch (ReplaceFileWithProgress("正在创建同步数据库...", MainDatabasePath(), mirrorPath, this)) {
    case FileCopyResult::Copied:
        return true;
    case FileCopyResult::SourceUnreadable:
        Inform("读取源数据库错误！            ", kNotSaved);
        break;
    case FileCopyResult::TargetUncreatable:
    case FileCopyResult::CopyFailed:
        MirrorFailure(QFileInfo(mirrorPath).absolutePath());
        break;
    }
    return false;
}

// Only a missing folder is a wrong path; a folder without permission or room is named as such.
void CSystemParamPage::MirrorFailure(const QString& folder) {
    const WriteProblem problem = FindWriteProblem(folder, QFileInfo(MainDatabasePath()).size());
    const QString text = problem == WriteProblem::FolderMissing ? "同步数据库路径不正确！            "
                                                                : "创建同步数据库失败！";
    Inform(MessageService::WithReason(text, Describe(problem)), kNotSaved);
}

bool CSystemParamPage::AttachMirror(const QString& mirrorPath) {
    m_pDb->Close();
    m_pDb->SetMirrorPath(mirrorPath);
    return EnsureConnection();
}

bool CSystemParamPage::StoreSettings(const QString& folder) {
    if (!EnsureConnection() || m_pDb->OpenRecordset(SystemSettingsTable::SelectAll()) != 1 ||
        m_pDb->GetRecordCount() <= 0)
        return false;
    QStringList names;
    QStringList values;
    if (!folder.isEmpty()) {
        names.append(SystemSettingsTable::kMirrorFolderColumn);
        values.append(folder);
    }
    // With no item chosen (a stored value the box does not offer) the stored value stays.
    if (m_comboLabelsPerRow->currentIndex() >= 0) {
        names.append(SystemSettingsTable::kLabelsPerRowColumn);
        values.append(m_comboLabelsPerRow->currentText());
    }
    return names.isEmpty() || m_pDb->UpdateRecord(names, values) == 1;
}

bool CSystemParamPage::StoreAutoBackupSettings() {
    AutoBackupSettings settings;
    settings.enabled = m_groupAutoBackup->isChecked();
    settings.folder = m_editBackupFolder->text().trimmed();
    settings.secondFolder = m_editSecondBackupFolder->text().trimmed();
    if (settings.enabled)
        for (const QString& folder : {settings.folder, settings.secondFolder})
            OfferToMakeFolder(folder);
    return settings.Save();
}

// A folder typed that is not there yet is made when the user agrees; refused, or when it cannot
// be made, the save goes on and says what it finds.
void CSystemParamPage::OfferToMakeFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    if (!MessageService::Confirm(
            this, "文件夹“" + QDir::toNativeSeparators(QDir::cleanPath(folder)) + "”不存在，是否创建？",
            ProgramInfo::ProgramName()))
        return;
    NewFolders made;
    if (!made.Make(folder))
        made.RemoveEmpty();
}

bool CSystemParamPage::BelongsToAnother(const QString& mirrorPath) {
    return DatabaseIdentity::BelongsToAnother(mirrorPath, MainDatabasePath(), DatabasePassword());
}

void CSystemParamPage::Inform(const QString& text, const QString& caption) {
    MessageService::Inform(this, text, caption);
}
