#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The toneless pinyin of Chinese characters, in lower-case ASCII ("明" -> "ming"). Each character
// is transliterated by ICU ("Han-Latin; Latin-ASCII") the first time it is asked for and kept, so
// a whole database costs one transliteration per distinct character. One table serves one
// thread at a time.
class PinyinTable {
  public:
    PinyinTable();

    // The reading of `c`; empty when `c` is not a Chinese character.
    std::string_view Syllable(char32_t c);
    // The reading of `c` as the first character of a name: a surname read otherwise there
    // (曾 zeng, not ceng) takes its surname reading.
    std::string_view SurnameSyllable(char32_t c);

    static bool IsHan(char32_t c);
    size_t MemoryBytes() const;

  private:
    // A reading of up to seven letters (the longest is six) with its length; 0xff: none.
    struct Entry {
        std::array<char, 7> letters{};
        unsigned char length = kUnknown;
    };
    static constexpr unsigned char kUnknown = 0xfe;
    static constexpr unsigned char kNone = 0xff;

    static Entry Transliterate(char32_t c);

    std::vector<Entry> m_common; // the common ideographs, looked up by position
    std::unordered_map<char32_t, Entry> m_rare;
};
