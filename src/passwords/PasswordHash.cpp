#include "passwords/PasswordHash.h"

#include <sodium.h>

#include <QRegularExpression>

#include <stdexcept>

namespace {

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QString HashPassword(const QString& password) {
    EnsureSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), size_t(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

// The whole Argon2id string as libsodium writes it: version, costs, salt and digest (base64
// without padding). Its marker alone is ten bytes a user could type as a password.
bool IsPasswordHash(const QString& stored) {
    static const QRegularExpression hashForm(
        R"(\A\$argon2id\$v=\d+\$m=\d+,t=\d+,p=\d+\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+\z)");
    return hashForm.match(stored).hasMatch();
}

bool VerifyPassword(const QString& typed, const QString& stored) {
    if (!IsPasswordHash(stored))
        return typed == stored;
    EnsureSodium();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.toLatin1().constData(), bytes.constData(), size_t(bytes.size())) ==
           0;
}
