/*
 * Derives a file's raw key with PBKDF2-HMAC-SHA1 from its password and the first 16 bytes of the
 * file, used as the salt. The result goes into a process-wide cache keyed by password and salt, so
 * opening the same file again skips the rounds. Forget drops the entry again.
 */
#include "db/RawKeyCache.h"

#include <QFile>
#include <QHash>

#include <openssl/evp.h>

namespace RawKeyCache {
namespace {

// The engine's own key derivation for its version 3 file format.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;

QHash<QByteArray, QByteArray>& Cache() {
    static QHash<QByteArray, QByteArray> cache;
    return cache;
}

QByteArray Salt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    // An unreadable file, or one shorter than the salt, gives no salt, and RawKey then gives no
    // key.
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray CacheKey(const QString& password, const QByteArray& salt) {
    return password.toUtf8() + '\0' + salt;
}

} // namespace

QByteArray RawKey(const QString& path, const QString& password) {
    const QByteArray salt = Salt(path);
    if (salt.isEmpty())
        return {};
    const QByteArray id = CacheKey(password, salt);
    auto found = Cache().constFind(id);
    if (found != Cache().constEnd())
        return *found;
    const QByteArray pass = password.toUtf8();
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), int(pass.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                               kKeyBytes, key) != 1)
        return {};
    // The engine's raw-key literal: x', 64 hex digits of key, 32 of salt and a closing quote, 99
    // characters in all.
    const QByteArray raw =
        "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + salt.toHex() + "'";
    Cache().insert(id, raw);
    return raw;
}

void Forget(const QString& path, const QString& password) {
    Cache().remove(CacheKey(password, Salt(path)));
}

} // namespace RawKeyCache
