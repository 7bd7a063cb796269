/*
 * Detects and decodes the encoding of text files with ICU. Detect tries a byte order mark, then
 * ICU's ranked guesses, taking the first that is offered or of the GB family, and falls back to
 * UTF-8. Decode converts strictly and drops a leading byte order mark. The deleters close the ICU
 * handles on every return path.
 */
#include "import/core/TextDecoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace TextDecoding {
namespace {

struct DetectorClose {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};
struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

std::optional<QString> ByteOrderMark(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16BE");
    return std::nullopt;
}

QString Offer(const QString& guess) {
    if (guess == "GB18030" || guess == "GBK" || guess == "GB2312")
        return QStringLiteral("GB18030");
    // Only reached for offered names or names starting with "GB"; any other GB name falls to
    // UTF-8.
    return Offered().contains(guess) ? guess : QStringLiteral("UTF-8");
}

} // namespace

const QStringList& Offered() {
    static const QStringList encodings = {"UTF-8", "GB18030", "UTF-16LE", "UTF-16BE", "Big5"};
    return encodings;
}

QString Detect(const QByteArray& bytes) {
    if (const std::optional<QString> marked = ByteOrderMark(bytes))
        return *marked;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
    // When detection fails or has no candidate, the result is UTF-8.
    if (U_FAILURE(status) || found == 0)
        return QStringLiteral("UTF-8");
    // Pure ASCII is UTF-8 as well; ICU calls it ISO-8859-1 or similar, which is never offered.
    for (int32_t i = 0; i < found; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        if (Offered().contains(name) || name.startsWith("GB"))
            return Offer(name);
    }
    return QStringLiteral("UTF-8");
}

std::optional<QString> Decode(const QByteArray& bytes, const QString& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(
        ucnv_open(encoding.toLatin1().constData(), &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // Bytes that are not text in the encoding are an error, not a replacement character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // None of the offered encodings yields more UTF-16 units than it has bytes; the extra unit
    // leaves room for the terminator ucnv_toUChars writes when it has space. A shorter buffer
    // would fail with an overflow status.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
                                         int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    // A byte order mark decodes to U+FEFF, which would otherwise sit at the start of the first
    // header cell.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace TextDecoding
