#pragma once

#include <QString>

// What the last operation of the connection layer met, as a value: the layer shows nothing, the
// window level decides what the user sees.
struct DbError {
    enum class Kind {
        None,
        FileMissing,  // the database or mirror file cannot be read
        OpenRefused,  // the engine refused to open it (reason: the engine's text)
        Operation,    // a statement, a row write or a field read failed
        MirrorFailed, // a write was done in the database but not in its mirror, which is let go
    };
    Kind kind = Kind::None;
    QString reason;

    explicit operator bool() const { return kind != Kind::None; }
    bool operator==(const DbError&) const = default;
};
