#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

enum class FileDialogKind { Save, Open, Folder };

struct FileDialogRequest {
    FileDialogKind kind;
    QString filter;
    // The folder the dialog opens in; empty: the dialog's own choice.
    QString directory;
    bool operator==(const FileDialogRequest&) const = default;
};

// Where a chosen file name comes from: the file dialogs in the program, a script in tests.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // The full path chosen, or an empty text when the dialog was cancelled.
    virtual QString Choose(QWidget* owner, const FileDialogRequest& request) = 0;
};

namespace FileChoice {

// The save dialog: no default ending, no initial name; it asks before replacing the name as typed.
QString SaveFileName(QWidget* owner, const QString& filter);
// The open dialog: a name that does not exist may be typed too, as the caller completes names.
QString OpenFileName(QWidget* owner, const QString& filter, const QString& directory = {});
// The folder dialog, opened at `directory`: only existing folders can be chosen (the dialog can
// make a new one).
QString FolderName(QWidget* owner, const QString& directory);

} // namespace FileChoice

// Takes the place of the file dialogs while it lives: answers with the scripted paths in order
// (an empty path cancels), then cancels; records every request.
class FileChoiceScript final : public FileChooser {
  public:
    explicit FileChoiceScript(QStringList answers = {});
    ~FileChoiceScript() override;
    FileChoiceScript(const FileChoiceScript&) = delete;
    FileChoiceScript& operator=(const FileChoiceScript&) = delete;

    QString Choose(QWidget* owner, const FileDialogRequest& request) override;

    QStringList answers;
    QList<FileDialogRequest> requests;

  private:
    FileChooser* m_previous;
};
