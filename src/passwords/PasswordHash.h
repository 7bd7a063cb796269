#pragma once

#include <QString>

// Stored form of a user's password: libsodium's Argon2id string ("$argon2id$..."), salted and
// self-describing. A stored value that is not such a string as a whole is a password kept from
// before hashing.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& typed, const QString& stored);
bool IsPasswordHash(const QString& stored);
