#pragma once

#include <QString>

#include <chrono>

// Copies the customer database, while the program keeps using it, into a new encrypted file with
// the same password and page size, through the engine's online backup on connections of its own.
// The copy goes a few pages at a time, each step under a short read lock, so a save made meanwhile
// waits at most one step; a save between steps makes the engine start the copy again. The result
// is one consistent state of the database: the one of the last step.
namespace OnlineBackup {

struct Options {
    // 256 KB: a step holds the database for about a millisecond or two.
    int pagesPerStep = 64;
    std::chrono::milliseconds pause{2};
    // Saves that restart the copy this often mean the database is too busy to copy now.
    int maxRestarts = 50;
};

struct Result {
    bool copied = false;
    // Records of the customer table in the state that was copied.
    qint64 records = -1;
    QString error;
    // The target's disk filled up.
    bool diskFull = false;
    // How long the last step held the database (copy and count), the longest a save waited for it.
    std::chrono::microseconds lastStepHeld{0};
};

// `targetPath` must not exist yet; on failure it may be left partly written (the caller removes it).
Result Copy(const QString& sourcePath, const QString& targetPath, const QString& password,
            const Options& options = {});

} // namespace OnlineBackup
