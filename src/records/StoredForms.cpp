#include "records/StoredForms.h"

#include "db/core/CustomerTable.h"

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

QStringList StoredRowValues(const QStringList& cells) {
    using namespace CustomerTable;
    const auto cell = [&cells](int column) { return cells.value(column); };
    const auto date = [&cell](int column, QString& year, QString& month, QString& day) {
        const auto parts = SplitDateText(cell(column));
        year = parts[0];
        month = parts[1];
        day = parts[2];
    };
    RecordTexts t;
    QString none; // a birthday has two parts
    t.groomName = cell(COL_GROOM);
    t.brideName = cell(COL_BRIDE);
    t.phone = cell(COL_PHONE);
    t.address = cell(COL_ADDRESS);
    date(COL_WEDDING, t.weddingYear, t.weddingMonth, t.weddingDay);
    date(COL_SHOOT, t.shootYear, t.shootMonth, t.shootDay);
    t.receptionist = cell(COL_RECEPTIONIST);
    date(COL_BIRTHDAY, t.birthMonth, t.birthDay, none);
    t.packagePrice = cell(COL_PACKAGE_PRICE);
    t.package = cell(COL_PACKAGE);
    t.packageContent = cell(COL_PACKAGE_CONTENT);
    t.totalSpending = cell(COL_TOTAL_SPENDING);
    t.vip = cell(COL_VIP);
    date(COL_APPOINTMENT, t.apptYear, t.apptMonth, t.apptDay);
    t.satisfaction = cell(COL_SATISFACTION);
    return StoredValues(t);
}

bool RowShowsStored(const QStringList& cells, const QStringList& stored) {
    using namespace CustomerTable;
    if (cells == stored)
        return true;
    const QStringList saved = StoredRowValues(cells);
    for (int column = 0, value = 0; column < COLUMN_COUNT; ++column) {
        if (column == COL_ID)
            continue;
        const QString& text = stored.value(column);
        if (cells.value(column) != text && saved[value] != text)
            return false;
        ++value;
    }
    return true;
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
