#pragma once

#include "common/ProgressDlg.h"
#include "maintenance/FileReplace.h"

#include <QByteArray>

#include <functional>

class QFile;

// Copies an open source file into an open target file, one chunk per tick, from the start of
// the source to the target's current position. The caller opens and closes both files. A short
// read or a failed write stops the copy, and Failed() then reports it.
class CCopyFileDlg final : public CProgressDlg {
    Q_OBJECT

  public:
    CCopyFileDlg(const QString& label, QFile& source, QFile& target, QWidget* parent = nullptr);

    const int m_chunkSize = 10000;

  protected:
    bool DoStep(int n) override;

  private:
    QFile& m_source;
    QFile& m_target;
    QByteArray m_buffer;
};

// Runs the copy dialog once; true when every byte of the source reached the target.
bool CopyFileWithProgress(const QString& label, QFile& source, QFile& target, QWidget* parent = nullptr);

// Copies the source file over targetPath through the copy dialog, never rewriting the target in
// place (see ReplaceFile, also for `accept`).
FileCopyResult ReplaceFileWithProgress(const QString& label, const QString& sourcePath,
                                       const QString& targetPath, QWidget* parent = nullptr,
                                       const CopyCheck& accept = {});
