/*
 * Folding, splitting and form-building for search text. Fold brings a UTF-8 or Qt text to one
 * compared form. QueryWords turns what was typed into folded words. SearchForms gives a record
 * field's extra texts to match, all built from its folded form. A small UTF-8 reader keeps plain
 * ASCII and Chinese characters in std::string without a trip through QString. Pinyin comes from
 * the PinyinTable the caller passes in.
 */
#include "search/SearchText.h"

#include "search/Pinyin.h"

#include <QStringList>

#include <algorithm>

namespace {

// The next code point of valid UTF-8 at `pos`, moving `pos` past it. Bytes that do not start a
// valid sequence come back as themselves, one at a time.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // The lead byte sets the length, so a continuation byte read as a lead counts as one byte. A
    // sequence that would run past the end gives back its lead byte alone.
    const int length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (length == 1 || pos + size_t(length) > text.size()) {
        ++pos;
        return lead;
    }
    // The mask keeps the lead's payload bits. For "é", 0xc3 0xa9, length 2 gives 0xc3 & 0x1f =
    // 0x03, then (0x03 << 6) | (0xa9 & 0x3f) = 0xe9.
    char32_t c = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (byte(pos + size_t(i)) & 0x3f);
    pos += size_t(length);
    return c;
}

// Only lower-case letters count, as the text it sees is already folded.
bool IsAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Full pinyin and initials of a folded text; ASCII letters and digits stay, other signs go.
void AppendPinyin(std::string_view folded, SearchText::FieldKind kind, PinyinTable& pinyin,
                  std::vector<std::string>& forms) {
    std::string full;
    std::string initials;
    for (size_t pos = 0; pos < folded.size();) {
        // Only the very first code point of a Name field takes the surname reading.
        const bool first = pos == 0;
        const char32_t c = NextCodePoint(folded, pos);
        if (IsAsciiAlnum(c)) {
            full += char(c);
            initials += char(c);
            continue;
        }
        const std::string_view syllable =
            first && kind == SearchText::FieldKind::Name ? pinyin.SurnameSyllable(c) : pinyin.Syllable(c);
        if (!syllable.empty()) {
            full += syllable;
            initials += syllable.front();
        }
    }
    forms.push_back(std::move(full));
    // A second form is added only when the initials differ from the full pinyin, so no duplicate
    // is pushed.
    if (initials != forms.back())
        forms.push_back(std::move(initials));
}

std::string PhoneDigits(std::string_view folded) {
    std::string digits(folded);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '-'; });
    return digits;
}

} // namespace

namespace SearchText {

std::string Fold(const QString& text) {
    // Compatibility forms come first, so full-width "Ａ" is "A" before case folding makes it "a".
    // Decomposing then splits accents from letters, so dropping non-spacing marks turns "É" into
    // "e", and the last NFKC recomposes what is left.
    QString folded = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded = folded.normalized(QString::NormalizationForm_KD);
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return folded.normalized(QString::NormalizationForm_KC).toStdString();
}

std::string Fold(std::string_view utf8) {
    // Lower-case ASCII and Chinese characters are their own folded form.
    bool plain = true;
    for (size_t pos = 0; pos < utf8.size() && plain;) {
        const char32_t c = NextCodePoint(utf8, pos);
        // One upper-case ASCII letter or any character outside that Han range sends the whole text
        // through the QString fold. An empty text comes back as it is.
        plain = c < 0x80 ? !(c >= 'A' && c <= 'Z') : (c >= 0x3400 && c <= 0x9fff);
    }
    if (plain)
        return std::string(utf8);
    return Fold(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::vector<Word> QueryWords(const QString& query) {
    // Any blank parts words (the ideographic space of a Chinese input method too); control
    // characters are dropped.
    QString cleaned;
    for (QChar c : query)
        if (c.isSpace())
            cleaned += ' ';
        else if (c.category() != QChar::Other_Control)
            cleaned += c;
    std::vector<Word> words;
    for (const QString& part : cleaned.split(' ', Qt::SkipEmptyParts)) {
        Word word{Fold(part), {}};
        const std::string digits = PhoneDigits(word.text);
        // Blanks already split the part, so only dashes can go. "138-1234" gets digits "1381234",
        // while "1381234" (unchanged) and "a-1" (not all digits) get none.
        if (digits != word.text && !digits.empty() &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            word.digits = digits;
        // A part made only of non-spacing marks folds to nothing and is dropped.
        if (!word.text.empty())
            words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> SearchForms(std::string_view utf8, FieldKind kind, PinyinTable& pinyin) {
    std::vector<std::string> forms;
    std::string folded = Fold(utf8);
    bool han = false;
    for (size_t pos = 0; pos < folded.size() && !han;)
        han = PinyinTable::IsHan(NextCodePoint(folded, pos));
    if (han)
        AppendPinyin(folded, kind, pinyin, forms);
    if (kind == FieldKind::Phone) {
        std::string digits = PhoneDigits(folded);
        if (digits != folded && !digits.empty())
            forms.push_back(std::move(digits));
    }
    // The forms come in this order: pinyin forms, phone digits, then the folded text when it
    // differs. The field's stored text itself is never among them.
    if (folded != utf8)
        forms.push_back(std::move(folded));
    return forms;
}

} // namespace SearchText
