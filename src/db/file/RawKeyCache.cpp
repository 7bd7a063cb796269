/*
 * Derives the engine's raw key for an encrypted file and keeps it for the life of the process,
 * keyed by the password and the first 16 bytes of the file (its salt). RawKey looks in a shared
 * map under a mutex. On a miss it either takes over a matching derivation that Prefetch started on
 * another thread, or derives the key itself with the lock released. It then stores any non-empty
 * result. Forget drops an entry whose key did not open its file.
 */
#include "db/file/RawKeyCache.h"

#include <QFile>
#include <QHash>

#include <future>
#include <mutex>

#include <openssl/evp.h>

namespace RawKeyCache {
namespace {

// The engine's own key derivation for its version 3 file format.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;

// Derived keys by password and salt, and at most one derivation running in the background.
struct State {
    std::mutex mutex;
    QHash<QByteArray, QByteArray> keys;
    // Names the derivation held in `pending`. Prefetch starts one only while none is pending, so
    // at most one runs at a time.
    QByteArray pendingId;
    std::future<QByteArray> pending;
};

State& Keys() {
    static State state;
    return state;
}

QByteArray Salt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file shorter than 16 bytes gives no salt, and callers then use no raw key.
    const QByteArray salt = file.read(kSaltBytes);
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray CacheKey(const QByteArray& password, const QByteArray& salt) {
    return password + '\0' + salt;
}

QByteArray Derive(const QByteArray& password, const QByteArray& salt) {
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                               kKeyBytes, key) != 1)
        return {};
    // The result is x' followed by 64 hex digits of the key and 32 of the salt, then a closing
    // quote.
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + salt.toHex() + "'";
}

} // namespace

QByteArray RawKey(const QString& path, const QString& password) {
    const QByteArray salt = Salt(path);
    if (salt.isEmpty())
        return {};
    const QByteArray id = CacheKey(password.toUtf8(), salt);
    State& state = Keys();
    std::unique_lock lock(state.mutex);
    if (auto found = state.keys.constFind(id); found != state.keys.constEnd())
        return *found;
    std::future<QByteArray> pending;
    // Only a matching future is taken. Clearing the id lets the next Prefetch start another
    // derivation. A second caller for the same id derives on its own.
    if (state.pendingId == id) {
        pending = std::move(state.pending);
        state.pendingId.clear();
    }
    // The lock is released during the slow derivation so other lookups and Prefetch do not wait on
    // it. Two callers may derive the same key; the second insert just replaces it with equal
    // bytes.
    lock.unlock();
    const QByteArray raw = pending.valid() ? pending.get() : Derive(password.toUtf8(), salt);
    lock.lock();
    // A failed derivation is not cached, so the next call tries again.
    if (!raw.isEmpty())
        state.keys.insert(id, raw);
    return raw;
}

void Prefetch(const QString& path, const QString& password) {
    const QByteArray salt = Salt(path);
    if (salt.isEmpty() || password.isEmpty())
        return;
    const QByteArray pass = password.toUtf8();
    State& state = Keys();
    std::lock_guard lock(state.mutex);
    if (state.pending.valid() || state.keys.contains(CacheKey(pass, salt)))
        return;
    state.pendingId = CacheKey(pass, salt);
    state.pending = std::async(std::launch::async, Derive, pass, salt);
}

void Forget(const QString& path, const QString& password) {
    State& state = Keys();
    std::lock_guard lock(state.mutex);
    state.keys.remove(CacheKey(password.toUtf8(), Salt(path)));
}

} // namespace RawKeyCache
