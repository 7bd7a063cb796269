#include "search/Pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Extension A and the unified ideographs: nearly every character of a Chinese name or address.
constexpr char32_t kCommonFirst = 0x3400;
constexpr char32_t kCommonLast = 0x9fff;

// Surnames whose reading at the start of a name differs from the character's usual reading.
const std::unordered_map<char32_t, std::string_view>& Surnames() {
    static const std::unordered_map<char32_t, std::string_view> table = {
        {U'曾', "zeng"},  {U'单', "shan"},  {U'解', "xie"}, {U'区', "ou"},   {U'仇', "qiu"},
        {U'查', "zha"},   {U'朴', "piao"},  {U'乐', "yue"}, {U'翟', "zhai"}, {U'覃', "qin"},
        {U'秘', "bi"},    {U'繁', "po"},    {U'盖', "ge"},  {U'缪', "miao"}, {U'隗', "wei"},
        {U'种', "chong"}, {U'重', "chong"}, {U'员', "yun"}, {U'召', "shao"}, {U'折', "she"},
        {U'黑', "he"},    {U'祭', "zhai"},  {U'句', "gou"}, {U'宓', "fu"},   {U'能', "nai"},
        {U'长', "chang"}, {U'薄', "bo"},
    };
    return table;
}

// Building the transliterator takes ICU a third of a second, so the program builds it once; it
// is used under a lock because ICU does not promise that one instance serves threads at once.
struct SharedTransliterator {
    SharedTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        instance.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            instance.reset();
    }
    std::mutex lock;
    std::unique_ptr<icu::Transliterator> instance;
};

SharedTransliterator& Transliterator() {
    static SharedTransliterator shared;
    return shared;
}

} // namespace

PinyinTable::PinyinTable() : m_common(kCommonLast - kCommonFirst + 1) {}

bool PinyinTable::IsHan(char32_t c) {
    return (c >= kCommonFirst && c <= kCommonLast) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0x20000 && c <= 0x3134f);
}

std::string_view PinyinTable::Syllable(char32_t c) {
    if (!IsHan(c))
        return {};
    Entry& entry = c >= kCommonFirst && c <= kCommonLast ? m_common[c - kCommonFirst] : m_rare[c];
    if (entry.length == kUnknown)
        entry = Transliterate(c);
    return entry.length == kNone ? std::string_view() : std::string_view(entry.letters.data(), entry.length);
}

std::string_view PinyinTable::SurnameSyllable(char32_t c) {
    const auto surname = Surnames().find(c);
    return surname != Surnames().end() ? surname->second : Syllable(c);
}

PinyinTable::Entry PinyinTable::Transliterate(char32_t c) {
    Entry entry;
    entry.length = kNone;
    SharedTransliterator& shared = Transliterator();
    if (!shared.instance)
        return entry;
    icu::UnicodeString text(static_cast<UChar32>(c));
    {
        const std::lock_guard<std::mutex> guard(shared.lock);
        shared.instance->transliterate(text);
    }
    std::string reading;
    text.toUTF8String(reading);
    // A character ICU has no reading for comes back as it went in.
    std::string letters;
    for (char ch : reading)
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            letters += char(ch | 0x20);
    if (letters.empty() || letters.size() > entry.letters.size())
        return entry;
    std::copy(letters.begin(), letters.end(), entry.letters.begin());
    entry.length = static_cast<unsigned char>(letters.size());
    return entry;
}

size_t PinyinTable::MemoryBytes() const {
    return m_common.capacity() * sizeof(Entry) + m_rare.size() * (sizeof(Entry) + sizeof(char32_t) + 16);
}
