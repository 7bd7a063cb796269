/*
 * Routes the program's file dialogs through a replaceable chooser: normally a Qt dialog with
 * Chinese labels, or a scripted one while a FileChoiceScript exists. The chooser pointer lives in
 * one function-local static. Each script stores the previous chooser when made and puts it back
 * when destroyed, so scripts nest and must end in the reverse order of their making.
 */
#include "common/FileChoice.h"

#include <QFileDialog>

namespace {

class FileDialogChooser final : public FileChooser {
  public:
    QString Choose(QWidget* owner, const FileDialogRequest& request) override {
        const bool save = request.kind == FileDialogKind::Save;
        QFileDialog dialog(owner, save ? "另存为" : "打开");
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets a name be given that does not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter);
        if (!request.directory.isEmpty())
            dialog.setDirectory(request.directory);
        // The program's texts are Chinese; the dialog's own would otherwise be English.
        dialog.setLabelText(QFileDialog::LookIn, "查找范围:");
        dialog.setLabelText(QFileDialog::FileName, "文件名(&N):");
        dialog.setLabelText(QFileDialog::FileType, save ? "保存类型:" : "文件类型:");
        dialog.setLabelText(QFileDialog::Accept, save ? "保存(&S)" : "打开(&O)");
        dialog.setLabelText(QFileDialog::Reject, "取消");
        // A cancelled dialog, or one with no selection, gives an empty name.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

FileChooser*& CurrentChooser() {
    static FileDialogChooser dialogs;
    static FileChooser* chooser = &dialogs;
    // A reference to the pointer is returned so that a script can replace it.
    return chooser;
}

} // namespace

namespace FileChoice {

QString SaveFileName(QWidget* owner, const QString& filter) {
    // A save dialog opens in the dialog's default folder.
    return CurrentChooser()->Choose(owner, {FileDialogKind::Save, filter, {}});
}

QString OpenFileName(QWidget* owner, const QString& filter, const QString& directory) {
    return CurrentChooser()->Choose(owner, {FileDialogKind::Open, filter, directory});
}

} // namespace FileChoice

FileChoiceScript::FileChoiceScript(QStringList scripted)
    : answers(std::move(scripted)), m_previous(CurrentChooser()) {
    // From here until this script is destroyed, every file dialog goes to it.
    CurrentChooser() = this;
}

FileChoiceScript::~FileChoiceScript() {
    CurrentChooser() = m_previous;
}

QString FileChoiceScript::Choose(QWidget*, const FileDialogRequest& request) {
    requests.append(request);
    // Every request is kept for the test to inspect. Once the answers run out, each dialog answers
    // as if cancelled.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
