#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace {

QString SafeName(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QString("lumestra-%1-%2").arg(QString::fromLatin1(hash)).arg(getuid());
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_serverName(SafeName(name)),
      m_lock(std::make_unique<QLockFile>(QDir::temp().filePath(m_serverName + ".lock"))) {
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
        QLocalServer::removeServer(m_serverName);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(m_serverName);
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(1000))
        socket.disconnectFromServer();
    return false;
}

void SingleInstance::Release() {
    m_server.close();
    m_lock->unlock();
}
