#pragma once

#include <QByteArray>
#include <QString>

// Length limits and byte-wise orderings of the program count the GB18030 bytes of a text:
// an ASCII character is one byte, a Chinese character two.
namespace TextCodec {

QByteArray ToGb18030(const QString& text);

int Gb18030Length(const QString& text);

// The longest leading part of `text` whose GB18030 form has at most `maxBytes` bytes,
// cut between whole characters (grapheme clusters: an emoji sequence is one).
QString TruncateToGb18030(const QString& text, int maxBytes);

// Byte-wise comparison with every byte taken as a signed 8-bit value, so the lead bytes of
// Chinese characters (0x80..0xFF) order before ASCII; a prefix orders before the longer text.
// Returns -1, 0 or 1.
int CompareSignedBytes(const QByteArray& a, const QByteArray& b);
int CompareGb18030(const QString& a, const QString& b);

} // namespace TextCodec
