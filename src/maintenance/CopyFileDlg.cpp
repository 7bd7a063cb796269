#include "maintenance/CopyFileDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

CCopyFileDlg::CCopyFileDlg(const QString& label, QFile& source, QFile& target, QWidget* parent)
    : CProgressDlg(label, 0, parent), m_source(source), m_target(target), m_buffer(m_chunkSize, '\0') {
    m_source.seek(m_source.size());
    m_total = static_cast<double>(m_source.pos());
    m_source.seek(0);
    m_perTick = m_chunkSize;
}

bool CCopyFileDlg::DoStep(int n) {
    if (m_source.read(m_buffer.data(), n) != n)
        return false;
    // The flush makes a full disk show up at this chunk, not later in the caller's close.
    return m_target.write(m_buffer.constData(), n) == n && m_target.flush();
}

bool CopyFileWithProgress(const QString& label, QFile& source, QFile& target, QWidget* parent) {
    CCopyFileDlg dialog(label, source, target, parent);
    dialog.DoModal();
    return !dialog.Failed();
}

namespace {

// Makes a finished rename survive a power cut: the folder's entry is written out too.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileCopyResult ReplaceFileWithProgress(const QString& label, const QString& sourcePath,
                                       const QString& targetPath, QWidget* parent, const CopyCheck& accept) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return FileCopyResult::SourceUnreadable;
    const QFileInfo target(targetPath);
    QTemporaryFile temp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (targetPath.isEmpty() || !temp.open() ||
        !temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return FileCopyResult::TargetUncreatable;
    if (!CopyFileWithProgress(label, source, temp, parent) || ::fsync(temp.handle()) != 0 ||
        (accept && !accept(temp.fileName())))
        return FileCopyResult::CopyFailed;
    // rename() swaps the finished file in at once and replaces a link rather than its target.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(targetPath).constData()) != 0)
        return FileCopyResult::CopyFailed;
    temp.setAutoRemove(false);
    SyncFolder(target.absolutePath());
    return FileCopyResult::Copied;
}
