#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

class PinyinTable;

// How texts are compared when searching: the form both a record's texts and the typed words are
// brought to (compatibility forms unified, so full-width letters and digits are plain ones; case
// folded; accents and tone marks removed), in UTF-8.
namespace SearchText {

std::string Fold(const QString& text);
// The folded form of a UTF-8 text; the text itself when folding changes nothing (the usual case,
// answered without leaving UTF-8).
std::string Fold(std::string_view utf8);

// One typed word. A word of digits joined by dashes ("138-1234") is also looked for as its
// digits alone, as phone numbers are.
struct Word {
    std::string text;
    std::string digits;
};
// The words of a search, split at blanks; control characters are dropped. Nothing else in the
// words has a meaning of its own: wildcards and quotes are searched as they are.
std::vector<Word> QueryWords(const QString& query);

// The texts a search looks in for one field besides the field's own text: its folded form when it
// differs, the full pinyin and the initials of a text with Chinese characters, the digits of a
// phone number. `name` reads the first character as a surname.
enum class FieldKind { Plain, Name, Phone };
std::vector<std::string> SearchForms(std::string_view utf8, FieldKind kind, PinyinTable& pinyin);

} // namespace SearchText
