/*
 * Sends each file or folder request to the current chooser, a process-wide pointer that starts at
 * a Qt file-dialog chooser. A FileChoiceScript puts itself in place when constructed and restores
 * the previous chooser when destroyed, so nested scripts unwind in reverse order.
 */
#include "common/widgets/FileChoice.h"

#include <QFileDialog>

namespace {

class FileDialogChooser final : public FileChooser {
  public:
    QString Choose(QWidget* owner, const FileDialogRequest& request) override {
        const bool save = request.kind == FileDialogKind::Save;
        // Titles, labels and buttons are Qt's own, in Chinese with Qt's translations.
        QFileDialog dialog(owner);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (request.kind == FileDialogKind::Folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setFileMode(QFileDialog::AnyFile);
            // Open and Save both use AnyFile mode, which lets the user type a name that does not
            // exist yet.
            dialog.setNameFilter(request.filter);
        }
        if (!request.directory.isEmpty())
            dialog.setDirectory(request.directory);
        // A cancelled dialog, or an accepted one with no selection, gives an empty path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

FileChooser*& CurrentChooser() {
    static FileDialogChooser dialogs;
    static FileChooser* chooser = &dialogs;
    return chooser;
}

} // namespace

namespace FileChoice {

QString SaveFileName(QWidget* owner, const QString& filter) {
    return CurrentChooser()->Choose(owner, {FileDialogKind::Save, filter, {}});
}

QString OpenFileName(QWidget* owner, const QString& filter, const QString& directory) {
    return CurrentChooser()->Choose(owner, {FileDialogKind::Open, filter, directory});
}

QString FolderName(QWidget* owner, const QString& directory) {
    return CurrentChooser()->Choose(owner, {FileDialogKind::Folder, {}, directory});
}

} // namespace FileChoice

FileChoiceScript::FileChoiceScript(QStringList scripted)
    : answers(std::move(scripted)), m_previous(CurrentChooser()) {
    CurrentChooser() = this;
}

FileChoiceScript::~FileChoiceScript() {
    CurrentChooser() = m_previous;
}

QString FileChoiceScript::Choose(QWidget*, const FileDialogRequest& request) {
    requests.append(request);
    // Once the scripted answers run out, every further request gets an empty path, which reads as
    // cancelled.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
