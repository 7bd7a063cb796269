#include "import/core/ValueReading.h"

#include "common/core/TextCodec.h"
#include "import/core/ExcelDays.h"

#include <QDate>
#include <QRegularExpression>

namespace ValueReading {
namespace {

using CustomerFields::Field;
using CustomerFields::Kind;

struct DateParts {
    QString year; // empty when the cell names none
    QString month;
    QString day;
};

std::optional<DateParts> DayNumber(const QString& text) {
    const std::optional<QString> date = ExcelDays::Date(text, ExcelDays::k1900Epoch);
    if (!date)
        return std::nullopt;
    // A workbook's date was never typed: it takes the two-digit parts the program's dates show.
    const QStringList parts = date->split('-');
    return DateParts{parts[0], parts[1], parts[2]};
}

std::optional<DateParts> DateText(const QString& cell) {
    static const QRegularExpression kFull(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*[日号]?$"));
    // The program's own form of a date with unknown parts: "2024-03-00", "00-05-01".
    static const QRegularExpression kStored(QStringLiteral("^(\\d{4}|00)-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression kCompact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression kMonthDay(
        QStringLiteral("^(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*[日号]?$"));
    static const QRegularExpression kTime(QStringLiteral("[\\sT]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    QString text = cell.trimmed();
    text.remove(kTime);
    if (const QRegularExpressionMatch full = kFull.match(text); full.hasMatch())
        return DateParts{full.captured(1), full.captured(2), full.captured(3)};
    if (const QRegularExpressionMatch stored = kStored.match(text); stored.hasMatch())
        return DateParts{stored.captured(1), stored.captured(2), stored.captured(3)};
    if (const QRegularExpressionMatch compact = kCompact.match(text); compact.hasMatch())
        return DateParts{compact.captured(1), compact.captured(2), compact.captured(3)};
    if (const QRegularExpressionMatch monthDay = kMonthDay.match(text); monthDay.hasMatch())
        return DateParts{{}, monthDay.captured(1), monthDay.captured(2)};
    return DayNumber(text);
}

// A month and day that a calendar has (with the year, when it is given); of a date with unknown
// ("00") parts, the known ones within their ranges.
bool Valid(const DateParts& parts) {
    const int month = parts.month.toInt();
    const int day = parts.day.toInt();
    const bool yearUnknown = !parts.year.isEmpty() && parts.year.toInt() == 0;
    if (yearUnknown || month == 0 || day == 0)
        return month <= 12 && day <= 31;
    const int year = parts.year.isEmpty() ? 2000 : parts.year.toInt(); // 2000 has 29 February
    return QDate(year, month, day).isValid();
}

QString OrZeros(const QString& part) {
    return part.isEmpty() ? QStringLiteral("00") : part;
}

std::optional<QString> Date(const Field& field, const QString& cell) {
    const std::optional<DateParts> parts = DateText(cell);
    if (!parts || !Valid(*parts))
        return std::nullopt;
    if (field.kind == Kind::MonthDay)
        return parts->month + "-" + parts->day;
    return OrZeros(parts->year) + "-" + parts->month + "-" + parts->day;
}

// The numbers of a phone cell, each its digits (a dash inside an area code kept), joined by "/".
std::optional<QString> Phone(const QString& cell) {
    static const QRegularExpression kAllowed(QStringLiteral("^[\\d\\s+()（）\\-/,;，；、]+$"));
    static const QRegularExpression kSeparators(QStringLiteral("\\s*[/,;，；、]\\s*"));
    static const QRegularExpression kFilling(QStringLiteral("[\\s()（）]"));
    if (!kAllowed.match(cell).hasMatch() || !cell.contains(QRegularExpression("\\d")))
        return std::nullopt;
    QStringList numbers;
    for (QString number : cell.split(kSeparators, Qt::SkipEmptyParts))
        if (!(number = number.remove(kFilling)).isEmpty())
            numbers.append(number);
    return numbers.join('/');
}

// A whole amount: currency signs, thousands separators and a fraction of zeros are left out,
// any other fraction rounded.
std::optional<QString> Money(const QString& cell) {
    static const QRegularExpression kDecoration(QStringLiteral("[\\s,，¥￥元]|^RMB"));
    QString text = cell;
    text.remove(kDecoration);
    static const QRegularExpression kNumber(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!kNumber.match(text).hasMatch())
        return std::nullopt;
    return QString::number(qint64(text.toDouble() + 0.5));
}

std::optional<QString> Choice(const Field& field, const QString& cell) {
    if (field.fixedChoices.empty())
        return cell;
    for (const char* choice : field.fixedChoices)
        if (cell.compare(QString::fromUtf8(choice), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(choice);
    return std::nullopt;
}

std::optional<QString> Read(const Field& field, const QString& cell) {
    switch (field.kind) {
    case Kind::Date:
    case Kind::MonthDay:
        return Date(field, cell);
    case Kind::Money:
        return Money(cell);
    case Kind::Choice:
        return Choice(field, cell);
    case Kind::Text:
        return field.column == CustomerTable::COL_PHONE ? Phone(cell) : cell;
    case Kind::MultiLine:
    case Kind::Digits:
        return cell;
    }
    return std::nullopt;
}

// A text fits where the editor could have typed it; a number within the digits it may have.
bool Fits(const Field& field, const QString& stored) {
    if (field.typingLimit == 0 || field.kind == Kind::Date || field.kind == Kind::MonthDay)
        return true;
    return TextCodec::Gb18030Length(stored) <= field.typingLimit;
}

QString Empty(const Field& field) {
    using CustomerFields::StoredForm;
    switch (field.storedForm) {
    case StoredForm::DashWhenEmpty:
        return QStringLiteral("-");
    case StoredForm::ZeroWhenEmpty:
        return QStringLiteral("0");
    case StoredForm::Date:
        return QStringLiteral("00-00-00");
    case StoredForm::MonthDay:
        return QStringLiteral("00-00");
    case StoredForm::Key:
    case StoredForm::AsTyped:
        break;
    }
    return {};
}

} // namespace

std::optional<QString> Stored(const Field& field, const QString& cell) {
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return Empty(field);
    const std::optional<QString> stored = Read(field, text);
    if (!stored || !Fits(field, *stored))
        return std::nullopt;
    return stored;
}

} // namespace ValueReading
