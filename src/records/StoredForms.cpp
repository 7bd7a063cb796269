#include "records/StoredForms.h"

namespace StoredForms {
namespace {

QString DatePart(const QString& part) {
    return part.isEmpty() ? QStringLiteral("00") : part;
}

} // namespace

QStringList StoredValues(const RecordTexts& t) {
    return {StoredText(t.groomName),
            StoredText(t.brideName),
            StoredText(t.phone),
            StoredText(t.address),
            StoredDate(t.weddingYear, t.weddingMonth, t.weddingDay),
            StoredDate(t.shootYear, t.shootMonth, t.shootDay),
            t.receptionist,
            StoredBirthday(t.birthMonth, t.birthDay),
            StoredNumber(t.packagePrice),
            t.package,
            StoredText(t.packageContent),
            StoredNumber(t.totalSpending),
            t.vip,
            StoredDate(t.apptYear, t.apptMonth, t.apptDay),
            t.satisfaction};
}

QString StoredText(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString StoredNumber(const QString& digits) {
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString StoredDate(const QString& year, const QString& month, const QString& day) {
    return DatePart(year) + '-' + DatePart(month) + '-' + DatePart(day);
}

QString StoredBirthday(const QString& month, const QString& day) {
    return DatePart(month) + '-' + DatePart(day);
}

QString ListDateText(const QString& year, const QString& month, const QString& day) {
    return year + '-' + month + '-' + day;
}

QString ListBirthdayText(const QString& month, const QString& day) {
    return month + '-' + day;
}

std::array<QString, 3> SplitDateText(const QString& text) {
    const QStringList parts = text.split('-');
    return {parts.value(0), parts.value(1), parts.size() > 2 ? parts.mid(2).join('-') : QString()};
}

QString NewRecordCellText(int column, const QString& stored) {
    const bool textColumn = column <= 3 || column == 10;
    return textColumn && stored == "-" ? QString() : stored;
}

int FindPrefixEntry(const QStringList& entries, const QString& text) {
    // As in the platform's list search, an empty text begins no entry.
    if (text.isEmpty())
        return -1;
    const int count = int(entries.size());
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace StoredForms
