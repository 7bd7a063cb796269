#pragma once

#include "common/widgets/ProgressDlg.h"
#include "filesafety/FileReplace.h"

#include <QByteArray>

#include <chrono>
#include <functional>

class QFile;

// Copies an open source file into an open target file, from the start of the source to the
// target's current position. Each tick copies for about one time slice, in large blocks (by the
// kernel from file to file where it can), so a large database is copied at the disk's speed while
// the windows still paint several times a second. The caller opens and closes both files. A short
// read or a failed write stops the copy, and Failed() then reports it.
class CCopyFileDlg final : public CProgressDlg {
    Q_OBJECT

  public:
    CCopyFileDlg(const QString& label, QFile& source, QFile& target, QWidget* parent = nullptr);

    // What one read and write moves, and what the first tick copies.
    static constexpr qint64 kBlockSize = 1 << 20;
    static constexpr std::chrono::milliseconds kSlice{8};

  protected:
    bool DoStep(int n) override;

  private:
    // Copies n bytes from `done` bytes into the source; false when either file fell short.
    bool CopyBytes(qint64 done, qint64 n);
    qint64 KernelCopy(qint64 from, qint64 to, qint64 n);
    qint64 BufferCopy(qint64 from, qint64 to, qint64 n);
    // The next tick's bytes: as many as this tick's speed copies in one slice.
    void PlanNextTick(qint64 copied, std::chrono::steady_clock::duration took);

    QFile& m_source;
    QFile& m_target;
    const qint64 m_targetStart;
    bool m_kernelCopies = true;
    QByteArray m_buffer;
};

// Runs the copy dialog once; true when every byte of the source reached the target.
bool CopyFileWithProgress(const QString& label, QFile& source, QFile& target, QWidget* parent = nullptr);

// Copies the source file over targetPath through the copy dialog, never rewriting the target in
// place (see ReplaceFile, also for `accept`).
FileCopyResult ReplaceFileWithProgress(const QString& label, const QString& sourcePath,
                                       const QString& targetPath, QWidget* parent = nullptr,
                                       const CopyCheck& accept = {});
