#include "maintenance/CopyFileDlg.h"

#include <QFile>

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

FileCopyResult ReplaceFileWithProgress(const QString& label, const QString& sourcePath,
                                       const QString& targetPath, QWidget* parent, const CopyCheck& accept) {
    return ReplaceFile(
        sourcePath, targetPath,
        [&](QFile& source, QFile& target) { return CopyFileWithProgress(label, source, target, parent); },
        accept);
}
