#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

// A tiny tmpfs mounted in a temporary folder, standing in for a full disk or, remounted, for a
// read-only one (root only; Path() is empty when it could not be mounted).
class SmallFileSystem {
  public:
    explicit SmallFileSystem(int kilobytes) {
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kilobytes),
                                                "tmpfs", m_dir.path()}) == 0;
    }
    // Detached even while a file in it is still open, so no mount outlives the test.
    ~SmallFileSystem() {
        if (m_mounted)
            QProcess::execute("umount", {"--lazy", m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    QString Path() const { return m_mounted ? m_dir.path() : QString(); }

    // Fills the file system until at most `leaveBytes` are free.
    bool FillUp(qint64 leaveBytes = 0) const {
        QFile filler(m_dir.filePath(".filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        return filler.resize(std::max<qint64>(0, filler.size() - leaveBytes));
    }
    // Frees what FillUp took.
    bool Free() const { return QFile::remove(m_dir.filePath(".filler")); }

    bool MakeReadOnly() const { return QProcess::execute("mount", {"-o", "remount,ro", m_dir.path()}) == 0; }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// One existing file made read-only by a read-only bind mount over it, while its folder stays
// writable (root only; Active() is false when it could not be mounted).
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const QString& path) : m_path(path) {
        m_mounted = QProcess::execute("mount", {"--bind", path, path}) == 0;
        m_active = m_mounted && QProcess::execute("mount", {"-o", "remount,bind,ro", path}) == 0;
    }
    ~ReadOnlyFile() {
        if (m_mounted)
            QProcess::execute("umount", {"--lazy", m_path});
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Active() const { return m_active; }

  private:
    QString m_path;
    bool m_mounted = false;
    bool m_active = false;
};
