/*
 * Gives gtest readable printers, so failed expectations show QStrings quoted, lists as quoted
 * items, and Messages by text, caption, buttons and icon.
 */
#pragma once

#include "common/core/MessageService.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable values in failed expectations.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// {"a","b"} prints as {"a", "b"}; an empty list prints as {""}.
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{' << texts.join("\", \"").prepend('"').append('"').toStdString() << '}';
}

// Any buttons other than Ok print as OK/Cancel, and any icon other than None prints as
// exclamation.
inline void PrintTo(const Message& m, std::ostream* os) {
    *os << "{\"" << m.text.toStdString() << "\", caption \"" << m.caption.toStdString() << "\", "
        << (m.buttons == MessageButtons::Ok ? "OK" : "OK/Cancel") << ", "
        << (m.icon == MessageIcon::None ? "no icon" : "exclamation") << '}';
}
