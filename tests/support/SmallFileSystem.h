#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A tiny tmpfs mounted in a temporary folder, standing in for a full disk (root only; Path() is
// empty when it could not be mounted).
class SmallFileSystem {
  public:
    explicit SmallFileSystem(int kilobytes) {
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kilobytes),
                                                "tmpfs", m_dir.path()}) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            QProcess::execute("umount", {m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    QString Path() const { return m_mounted ? m_dir.path() : QString(); }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
