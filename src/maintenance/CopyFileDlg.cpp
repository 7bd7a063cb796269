#include "maintenance/CopyFileDlg.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

CCopyFileDlg::CCopyFileDlg(const QString& label, QFile& source, QFile& target, QWidget* parent)
    : CProgressDlg(label, 0, parent), m_source(source), m_target(target), m_targetStart(target.pos()) {
    // The source is copied whole, from its start (its position only tells where it was).
    m_total = static_cast<double>(m_source.size());
    m_perTick = int(kBlockSize);
}

bool CCopyFileDlg::DoStep(int n) {
    const auto start = std::chrono::steady_clock::now();
    if (!CopyBytes(qint64(m_done), n))
        return false;
    PlanNextTick(n, std::chrono::steady_clock::now() - start);
    return true;
}

bool CCopyFileDlg::CopyBytes(qint64 done, qint64 n) {
    for (qint64 at = done; at < done + n;) {
        const qint64 block = std::min(kBlockSize, done + n - at);
        const qint64 copied = m_kernelCopies ? KernelCopy(at, m_targetStart + at, block)
                                             : BufferCopy(at, m_targetStart + at, block);
        if (copied <= 0)
            return false;
        at += copied;
    }
    // Where the files' own positions say the copy stands.
    return m_source.seek(done + n) && m_target.seek(m_targetStart + done + n);
}

// The kernel copies from file to file without passing the bytes through the program (and shares
// the blocks where the file system can). Where it cannot (another file system on an older kernel,
// a device), the rest goes through the buffer.
qint64 CCopyFileDlg::KernelCopy(qint64 from, qint64 to, qint64 n) {
    off_t in = from;
    off_t out = to;
    const ssize_t copied = copy_file_range(m_source.handle(), &in, m_target.handle(), &out, size_t(n), 0);
    if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        m_kernelCopies = false;
        return BufferCopy(from, to, n);
    }
    return copied;
}

qint64 CCopyFileDlg::BufferCopy(qint64 from, qint64 to, qint64 n) {
    m_buffer.resize(n);
    if (!m_source.seek(from) || m_source.read(m_buffer.data(), n) != n || !m_target.seek(to))
        return -1;
    // The flush makes a full disk show up at this block, not later in the caller's close.
    return m_target.write(m_buffer.constData(), n) == n && m_target.flush() ? n : -1;
}

void CCopyFileDlg::PlanNextTick(qint64 copied, std::chrono::steady_clock::duration took) {
    constexpr qint64 kMostPerTick = qint64(1) << 30;
    const auto micros =
        std::max<qint64>(1, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    const qint64 next = copied * std::chrono::microseconds(kSlice).count() / micros;
    m_perTick = int(std::clamp(next, kBlockSize, kMostPerTick));
}

bool CopyFileWithProgress(const QString& label, QFile& source, QFile& target, QWidget* parent) {
    CCopyFileDlg dialog(label, source, target, parent);
    dialog.DoModal();
    return !dialog.Failed();
}

FileCopyResult ReplaceFileWithProgress(const QString& label, const QString& sourcePath,
                                       const QString& targetPath, QWidget* parent, const CopyCheck& accept) {
    return ReplaceFile(
        sourcePath, targetPath,
        [&](QFile& source, QFile& target) { return CopyFileWithProgress(label, source, target, parent); },
        accept);
}
