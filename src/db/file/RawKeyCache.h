#pragma once

#include <QByteArray>
#include <QString>

// Opening an encrypted file derives its key from the password with a deliberately slow function
// (PBKDF2, 64,000 rounds). The program opens the same files many times (the database and its
// mirror, a byte copy with the same salt), so the key derived for a password and a file's salt is
// kept for the life of the process and handed to the engine as a raw key.
namespace RawKeyCache {

// The engine's raw-key text ("x'<key><salt>'") for the file at `path`, or an empty array when the
// file has no salt to read (a new or empty file).
QByteArray RawKey(const QString& path, const QString& password);

// Starts deriving the key for the file at `path` on another thread, so that the first open of the
// file finds it ready (used at program start, while the window system starts).
void Prefetch(const QString& path, const QString& password);

// Forgets a derived key that did not open its file (a file written with other settings).
void Forget(const QString& path, const QString& password);

} // namespace RawKeyCache
