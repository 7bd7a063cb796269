#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The text of a file whose encoding nobody stated: the encoding guessed by ICU's charset
// detection, or the one the user chose instead.
namespace TextDecoding {

// The encodings offered to choose from, the detected one among them.
const QStringList& Offered();

// The encoding of `bytes`: a byte order mark decides, then ICU's guess narrowed to those offered
// (a GBK or GB2312 guess reads as GB18030, which holds both); UTF-8 when nothing fits.
QString Detect(const QByteArray& bytes);

// `bytes` read in `encoding`, without a byte order mark; nothing for an encoding ICU does not
// know or bytes that are not text in it.
std::optional<QString> Decode(const QByteArray& bytes, const QString& encoding);

} // namespace TextDecoding
