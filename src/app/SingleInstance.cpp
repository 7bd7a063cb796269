#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A file name made from the program's name, which may hold any characters.
QString SafeName(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return "lumestra-" + QString::fromLatin1(hash);
}

} // namespace

QString SingleInstance::DefaultFolder() {
    const QString chosen = qEnvironmentVariable("LUMESTRA_INSTANCE_DIR");
    if (!chosen.isEmpty())
        return chosen;
    // Qt hands out the runtime folder only when it is the user's own with no access for others.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config;
}

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), m_serverPath(QDir(folder).filePath(SafeName(name) + ".socket")),
      m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(SafeName(name) + ".lock"))) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            emit ActivationRequested();
        }
    });
}

SingleInstance::~SingleInstance() {
    Release();
}

bool SingleInstance::Acquire() {
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        QLocalServer::removeServer(m_serverPath);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // Without the socket this copy still runs alone; a later copy only cannot bring it forward.
        if (!m_server.listen(m_serverPath))
            qWarning("Other copies cannot reach this one at %s: %s", qPrintable(m_serverPath),
                     qPrintable(m_server.errorString()));
        return true;
    }
    // No lock could be made at all (a read-only or full folder): this copy runs as the only one.
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (socket.waitForConnected(1000))
        socket.disconnectFromServer();
    return false;
}

void SingleInstance::Release() {
    m_server.close();
    m_lock->unlock();
}
