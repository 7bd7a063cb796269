#include "records/CellCompare.h"

#include "common/core/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The GB18030 form of one character: at most four bytes.
struct CharBytes {
    unsigned char bytes[4];
    int size = 0;
};

void Encode(const QString& character, CharBytes& into) {
    const QByteArray bytes = TextCodec::ToGb18030(character);
    into.size = int(std::min<qsizetype>(bytes.size(), 4));
    std::memcpy(into.bytes, bytes.constData(), size_t(into.size));
}

// The forms of the UTF-16 code units met so far, each taken from TextCodec once, so that
// comparing a text costs no conversion of the whole text and agrees with TextCodec byte for byte
// (GB18030 encodes each character on its own, so a text's bytes are its characters' bytes).
class UnitTable {
  public:
    const CharBytes& Of(char16_t unit) {
        CharBytes& entry = m_entries[unit];
        if (entry.size == 0)
            Encode(QString(QChar(unit)), entry);
        return entry;
    }

  private:
    std::vector<CharBytes> m_entries = std::vector<CharBytes>(0x10000);
};

// Hands out the GB18030 bytes of a text one at a time, from a character boundary.
class Gb18030Reader {
  public:
    Gb18030Reader(const QString& text, qsizetype from) : m_text(text), m_next(from) {}

    // The next byte, or -1 after the last.
    int Next() {
        while (m_pos == m_char.size)
            if (!Load())
                return -1;
        return m_char.bytes[m_pos++];
    }

  private:
    bool Load() {
        if (m_next >= m_text.size())
            return false;
        const char16_t unit = m_text[m_next].unicode();
        m_pos = 0;
        if (unit < 0x80) {
            m_char.bytes[0] = static_cast<unsigned char>(unit);
            m_char.size = 1;
            ++m_next;
        } else if (QChar::isHighSurrogate(unit) && m_next + 1 < m_text.size() &&
                   m_text[m_next + 1].isLowSurrogate()) {
            Encode(m_text.mid(m_next, 2), m_char);
            m_next += 2;
        } else {
            thread_local UnitTable table;
            m_char = table.Of(unit);
            ++m_next;
        }
        return true;
    }

    const QString& m_text;
    qsizetype m_next;
    CharBytes m_char;
    int m_pos = 0;
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

int CompareNumbers(double a, double b) {
    return (a > b) - (a < b);
}

// The value of an all-digit text; the empty text reads 0.
double DigitsValue(const QString& text) {
    // Up to 19 digits fit an unsigned 64-bit integer exactly, and its conversion rounds as strtod would.
    if (text.size() <= 19) {
        std::uint64_t value = 0;
        for (QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return double(value);
    }
    return std::strtod(text.toLatin1().constData(), nullptr);
}

int CompareTextBytes(const QString& a, const QString& b) {
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype start = 0;
    while (start < shorter && a[start] == b[start])
        ++start;
    // Equal leading characters give equal leading bytes; restart on a whole character so a
    // surrogate pair is not split.
    if (start > 0 && a[start - 1].isHighSurrogate())
        --start;
    Gb18030Reader ra(a, start);
    Gb18030Reader rb(b, start);
    for (;;) {
        const int x = ra.Next();
        const int y = rb.Next();
        if (x < 0 || y < 0)
            return (x >= 0) - (y >= 0);
        if (x != y)
            return static_cast<signed char>(x) < static_cast<signed char>(y) ? -1 : 1;
    }
}

} // namespace

bool IsAllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int CompareCellTexts(const QString& a, const QString& b) {
    if (IsAllDigits(a) && IsAllDigits(b))
        return CompareNumbers(DigitsValue(a), DigitsValue(b));
    return CompareTextBytes(a, b);
}

int NextSortAscending(int column, int lastColumn, int lastAscending) {
    if (column != lastColumn)
        return lastAscending;
    return lastAscending == 0 ? 1 : 0;
}

CellSortKey::CellSortKey(const QString& text)
    : m_allDigits(IsAllDigits(text)), m_number(m_allDigits ? DigitsValue(text) : 0) {
    m_bytes.reserve(size_t(text.size()) * 2);
    Gb18030Reader reader(text, 0);
    for (int byte = reader.Next(); byte >= 0; byte = reader.Next())
        m_bytes.push_back(static_cast<char>(byte ^ 0x80));
}

int CellSortKey::Compare(const CellSortKey& other) const {
    if (m_allDigits && other.m_allDigits)
        return CompareNumbers(m_number, other.m_number);
    const size_t shorter = std::min(m_bytes.size(), other.m_bytes.size());
    if (const int order = std::memcmp(m_bytes.data(), other.m_bytes.data(), shorter))
        return Sign(order);
    return (m_bytes.size() > other.m_bytes.size()) - (m_bytes.size() < other.m_bytes.size());
}
