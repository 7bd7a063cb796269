/*
 * Indexes customer records by the digits of their phone numbers and by the couple's two names, so
 * that an imported row can find its existing record. Read loads the database rows in id order
 * through Add, which appends each record and indexes it. A place is an index into m_records, and
 * Find returns such a place. A later record overwrites any key it shares, so the last one added
 * wins, and rows added during planning are found by the rows after them.
 */
#include "import/core/KnownRecords.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"

#include <QRegularExpression>

namespace {

constexpr int kMinPhoneDigits = 7;

qsizetype Column(CustomerTable::ListColumn column) {
    // When the column is not stored this is -1, and QStringList::value then gives an empty text.
    return CustomerTable::StoredColumnNames().indexOf(CustomerTable::ColumnName(column));
}

QStringList PhoneKeys(const QString& phone) {
    // A number starts with a digit and may run on through spaces and dashes: "138-0013 8000 / 021
    // 5555" gives "13800138000" and "0215555".
    static const QRegularExpression kNumber(QStringLiteral("\\d[\\d\\s\\-]*"));
    QStringList keys;
    for (const QRegularExpressionMatch& match : kNumber.globalMatch(phone)) {
        const QString digits = match.captured().remove(QRegularExpression(QStringLiteral("\\D")));
        // Shorter runs, such as a two-digit extension, are not keys.
        if (digits.size() >= kMinPhoneDigits)
            keys.append(digits);
    }
    return keys;
}

QString NamesKey(const QStringList& values) {
    const QString groom = values.value(Column(CustomerTable::COL_GROOM)).trimmed();
    const QString bride = values.value(Column(CustomerTable::COL_BRIDE)).trimmed();
    const auto nothing = [](const QString& name) { return name.isEmpty() || name == u"-"; };
    // Both names are needed; a missing name or "-" gives no key. The NUL separator keeps "AB"+"C"
    // apart from "A"+"BC".
    return nothing(groom) || nothing(bride) ? QString() : groom + QChar(0) + bride;
}

} // namespace

bool KnownRecords::Read(CAccessDb& db) {
    if (!db.OpenRecordset("SELECT * FROM " + CustomerTable::kTable + " ORDER BY " + CustomerTable::kIdColumn))
        return false;
    for (bool more = db.GetRecordCount() > 0; more; more = db.MoveNext()) {
        Record record{db.GetFieldInt(CustomerTable::kIdColumn), {}};
        for (const QString& column : CustomerTable::StoredColumnNames()) {
            QString text;
            db.GetFieldText(column, text);
            record.values.append(text);
        }
        Add(std::move(record));
    }
    db.ReleaseRecordset();
    return true;
}

qsizetype KnownRecords::Add(Record record) {
    m_records.push_back(std::move(record));
    // The record is indexed after it is appended, so the place it gets is already valid.
    Index(qsizetype(m_records.size()) - 1);
    return qsizetype(m_records.size()) - 1;
}

// A later record wins: the newest of several of one couple is the one to merge into.
void KnownRecords::Index(qsizetype place) {
    const QStringList& values = m_records[size_t(place)].values;
    for (const QString& key : PhoneKeys(values.value(Column(CustomerTable::COL_PHONE))))
        m_byPhone.insert(key, place);
    if (const QString key = NamesKey(values); !key.isEmpty())
        m_byNames.insert(key, place);
}

std::optional<qsizetype> KnownRecords::Find(const QStringList& values) const {
    // Phones are tried before names, and the row's first number that is known decides.
    for (const QString& key : PhoneKeys(values.value(Column(CustomerTable::COL_PHONE))))
        if (const auto found = m_byPhone.constFind(key); found != m_byPhone.cend())
            return *found;
    if (const QString key = NamesKey(values); !key.isEmpty())
        if (const auto found = m_byNames.constFind(key); found != m_byNames.cend())
            return *found;
    return std::nullopt;
}
