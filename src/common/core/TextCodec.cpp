/*
 * Converts text to GB18030 bytes, through Latin-1 for pure ASCII and iconv for anything else. On
 * that conversion it builds a byte count, a cut to a byte limit between whole characters, and a
 * signed byte ordering. Each thread keeps its own converter, created with its first non-ASCII
 * text, so conversion needs no locking.
 */
#include "common/core/TextCodec.h"

#include <QTextBoundaryFinder>

#include <iconv.h>

#include <algorithm>
#include <stdexcept>

namespace TextCodec {
namespace {

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// One converter per thread, opened on first use; glibc always ships the GB18030 module.
class Gb18030Encoder {
  public:
    Gb18030Encoder() : m_cd(iconv_open("GB18030", "UTF-16LE")) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("GB18030 converter is not available");
    }
    ~Gb18030Encoder() { iconv_close(m_cd); }
    Gb18030Encoder(const Gb18030Encoder&) = delete;
    Gb18030Encoder& operator=(const Gb18030Encoder&) = delete;

    QByteArray Encode(const QString& text) {
        // Four bytes per UTF-16 unit is the most GB18030 needs, and a replaced lone surrogate
        // takes one byte for two, so the buffer cannot overflow; example: 3 units reserve 12
        // bytes.
        QByteArray out(text.size() * 4, Qt::Uninitialized);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
        size_t inLeft = size_t(text.size()) * 2;
        char* dst = out.data();
        size_t outLeft = size_t(out.size());
        // Resets any shift state that an earlier call on this thread left in the converter.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
                continue;
            // A lone surrogate has no GB18030 form: it counts as one unknown character.
            in += 2;
            inLeft -= 2;
            *dst++ = '?';
            --outLeft;
        }
        out.truncate(int(dst - out.data()));
        return out;
    }

  private:
    iconv_t m_cd;
};

} // namespace

QByteArray ToGb18030(const QString& text) {
    if (IsAscii(text))
        return text.toLatin1();
    thread_local Gb18030Encoder encoder;
    return encoder.Encode(text);
}

int Gb18030Length(const QString& text) {
    return IsAscii(text) ? int(text.size()) : int(ToGb18030(text).size());
}

QString TruncateToGb18030(const QString& text, int maxBytes) {
    // A text of at most maxBytes/4 units fits even at four bytes per unit, so it is returned
    // without converting; example: maxBytes 10 lets any 2-unit text through.
    if (text.size() <= maxBytes / 4 || Gb18030Length(text) <= maxBytes)
        return text;
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, text);
    int bytes = 0;
    qsizetype end = 0;
    for (qsizetype next = chars.toNextBoundary(); next != -1; next = chars.toNextBoundary()) {
        // Each grapheme is converted on its own and the bytes are summed; the loop stops before
        // the first grapheme that would pass the limit.
        bytes += int(ToGb18030(text.mid(end, next - end)).size());
        if (bytes > maxBytes)
            break;
        end = next;
    }
    return text.left(end);
}

int CompareSignedBytes(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareGb18030(const QString& a, const QString& b) {
    return CompareSignedBytes(ToGb18030(a), ToGb18030(b));
}

} // namespace TextCodec
