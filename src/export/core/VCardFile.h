#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// One person of a phone's address book.
struct VCardContact {
    QString name;
    QStringList phones;
    QString note; // may hold line breaks
};

// Contacts as vCard 3.0 (RFC 2426) in UTF-8: lines end in CRLF and are folded before 75 bytes,
// never inside a character; commas, semicolons, backslashes and line breaks in values are
// escaped.
namespace VCardFile {

QByteArray Write(const std::vector<VCardContact>& contacts);

// The numbers a phone field holds, split where a studio separates them ("/", ",", "；", "、", ...),
// each trimmed; spaces and dashes inside a number stay.
QStringList Numbers(const QString& phone);

} // namespace VCardFile
