/*
 * Looks for a record that may be the same couple as the one being edited, first by phone number
 * and then by both names. Find splits the phone field into digit-only numbers, searches the index
 * for each one, and keeps the first hit whose own phone field holds that same number. Only when no
 * number matches does it search for the two names together, and then it needs both trimmed names
 * to be equal. FirstHit walks the hits in the order the index returns them and skips the record
 * itself.
 */
#include "duplicates/DuplicateFinder.h"

#include "db/core/CustomerTable.h"
#include "search/CustomerIndex.h"

#include <QRegularExpression>

namespace Duplicates {
namespace {

using namespace CustomerTable;

// A name counts only when it holds something other than spaces and is not the placeholder "-", so
// two blank or "-" names never match each other.
bool IsName(const QString& name) {
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != "-";
}

// The hits of `query` (best first, equal ones newest first) that `same` accepts, other than `id`.
template <typename Same>
std::optional<PossibleDuplicate> FirstHit(const CustomerIndex& index, const QString& query, const QString& id,
                                          Same same) {
    for (const SearchHit& hit : index.Search(query).hits)
        if (hit.texts.value(COL_ID) != id && same(hit.texts))
            return PossibleDuplicate{hit.texts.value(COL_ID), hit.texts.value(COL_GROOM),
                                     hit.texts.value(COL_BRIDE)};
    return std::nullopt;
}

} // namespace

QStringList PhoneNumbers(const QString& phone) {
    // Runs of anything but digits, spaces and hyphens separate the numbers. "0571-8888 1234 / 138
    // 0013 8000" splits at " / " into two parts, which are stripped to 057188881234 and
    // 13800138000. A part with fewer than kMinPhoneDigits digits is dropped.
    static const QRegularExpression kApart("[^0-9 \\-]+");
    static const QRegularExpression kNotDigit("[^0-9]");
    QStringList numbers;
    for (QString part : phone.split(kApart, Qt::SkipEmptyParts))
        if (part.remove(kNotDigit).size() >= kMinPhoneDigits)
            numbers.append(part);
    return numbers;
}

std::optional<PossibleDuplicate> Find(const CustomerIndex& index, const QString& id, const QString& groom,
                                      const QString& bride, const QString& phone) {
    for (const QString& number : PhoneNumbers(phone))
        if (auto found = FirstHit(index, number, id, [&](const QStringList& texts) {
                // The search may match the number inside other text, so the hit's phone field is
                // split the same way and must hold the whole number.
                return PhoneNumbers(texts.value(COL_PHONE)).contains(number);
            }))
            return found;
    if (!IsName(groom) || !IsName(bride))
        return std::nullopt;
    return FirstHit(index, groom.trimmed() + " " + bride.trimmed(), id, [&](const QStringList& texts) {
        return texts.value(COL_GROOM).trimmed() == groom.trimmed() &&
               texts.value(COL_BRIDE).trimmed() == bride.trimmed();
    });
}

QString NoteText(const PossibleDuplicate& duplicate) {
    return QString("可能与 No.%1 %2/%3 重复").arg(duplicate.id, duplicate.groom, duplicate.bride);
}

} // namespace Duplicates
