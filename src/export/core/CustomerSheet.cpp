/*
 * Maps customer rows of sixteen texts each to a typed SheetTable and to vCard contacts, both
 * limited to the fields Roles::Shows lets the role see. Columns picks the fields, Cell turns each
 * stored text into a text, number or date by the field's kind, and Table lays the cells out under
 * the fields' captions. Contacts reuses Cell on the wedding field, so a note carries that day only
 * when it is a complete date.
 */
#include "export/core/CustomerSheet.h"

namespace {

using CustomerFields::Field;
using CustomerFields::Kind;

// A date's parts as numbers (an empty part as 0), or nothing when the text is no date.
std::optional<std::array<int, 3>> DateParts(const QString& text, int count) {
    // With count 3, "2020-05-" splits into three parts and gives {2020, 5, 0}, while "2020/05/01"
    // is a single part and gives nothing. With count 2 the third number stays 0.
    const QStringList parts = text.split('-');
    if (parts.size() != count)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (int i = 0; i < count; ++i) {
        bool ok = true;
        numbers[size_t(i)] = parts[i].isEmpty() ? 0 : parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

bool AllZero(const std::array<int, 3>& parts) {
    return parts == std::array<int, 3>{};
}

SheetCell DateCell(const QString& text) {
    const std::optional<std::array<int, 3>> parts = DateParts(text, 3);
    if (!parts)
        return text;
    // A date whose parts are all zero or empty, such as "0000-00-00" or "--", is the empty mark
    // and is exported as an empty cell.
    if (AllZero(*parts))
        return QString();
    // A partial or impossible date, such as 2020-02-30 or 2020-00-10, fails isValid and is
    // exported as its text.
    const QDate date((*parts)[0], (*parts)[1], (*parts)[2]);
    // Years before 1900 are no dates to Excel.
    return date.isValid() && date.year() >= 1900 ? SheetCell(date) : SheetCell(text);
}

SheetCell MonthDayCell(const QString& text) {
    const std::optional<std::array<int, 3>> parts = DateParts(text, 2);
    // Only an all-zero month-day such as "00-00" is cleared; any other month-day, even a malformed
    // one, is kept as its text and never becomes a date.
    return parts && AllZero(*parts) ? QString() : text;
}

SheetCell MoneyCell(const QString& text) {
    bool ok = false;
    // Only a whole number parses: "1200" becomes 1200.0, while "1200.50" or "1,200" stays text.
    const qlonglong amount = text.toLongLong(&ok);
    return ok ? SheetCell(double(amount)) : SheetCell(text);
}

bool IsEmptyMark(const QString& text) {
    return text.isEmpty() || text == QStringLiteral("-");
}

QString Text(const CustomerRow& row, CustomerTable::ListColumn column) {
    const QString& text = row.at(column);
    return IsEmptyMark(text) ? QString() : text;
}

QString Note(const CustomerRow& row, const Field& partner, Role role) {
    QStringList lines;
    // The partner's line appears only when the role sees that field and the field is neither blank
    // nor "-".
    if (Roles::Shows(role, partner) && !Text(row, partner.column).isEmpty())
        lines.append(CustomerFields::Caption(partner.column) + "：" + Text(row, partner.column));
    const Field& wedding = CustomerFields::Of(CustomerTable::COL_WEDDING);
    // The wedding value goes through Cell, so it counts only when it is a complete date; an empty
    // mark or a partial date leaves it out of the note.
    const SheetCell day = CustomerSheet::Cell(wedding, row.at(wedding.column));
    if (const QDate* date = std::get_if<QDate>(&day); date && Roles::Shows(role, wedding))
        lines.append(CustomerFields::Caption(wedding.column) + "：" + date->toString(Qt::ISODate));
    return lines.join('\n');
}

} // namespace

namespace CustomerSheet {

std::vector<Field> Columns(Role role) {
    std::vector<Field> columns;
    for (const Field& field : CustomerFields::kFields)
        if (field.kind != Kind::Digits && Roles::Shows(role, field))
            columns.push_back(field);
    return columns;
}

SheetCell Cell(const Field& field, const QString& text) {
    switch (field.kind) {
    case Kind::Date:
        return DateCell(text);
    case Kind::MonthDay:
        return MonthDayCell(text);
    case Kind::Money:
        return MoneyCell(text);
    default:
        return IsEmptyMark(text) ? QString() : text;
    }
}

SheetTable Table(const std::vector<CustomerRow>& rows, Role role) {
    const std::vector<Field> columns = Columns(role);
    // The headers and every row are built from the same column list, so each row is as long as the
    // header.
    SheetTable table{kSheetName, {}, {}};
    for (const Field& field : columns)
        table.headers.append(CustomerFields::Caption(field.column));
    table.rows.reserve(rows.size());
    for (const CustomerRow& row : rows) {
        SheetRow cells;
        cells.reserve(columns.size());
        for (const Field& field : columns)
            cells.push_back(Cell(field, row.at(field.column)));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::vector<VCardContact> Contacts(const std::vector<CustomerRow>& rows, Role role) {
    using namespace CustomerTable;
    const Field& groom = CustomerFields::Of(COL_GROOM);
    const Field& bride = CustomerFields::Of(COL_BRIDE);
    const bool phoneShown = Roles::Shows(role, CustomerFields::Of(COL_PHONE));
    std::vector<VCardContact> contacts;
    for (const CustomerRow& row : rows) {
        // Both partners' contacts share one phone list split from the couple's field. A role that
        // does not see the phone field gets contacts without numbers.
        const QStringList phones = phoneShown ? VCardFile::Numbers(Text(row, COL_PHONE)) : QStringList();
        // The pair is walked in both orders, so each partner's note names the other partner.
        for (const auto& [self, partner] : {std::pair(&groom, &bride), std::pair(&bride, &groom)})
            if (const QString name = Text(row, self->column); !name.isEmpty() && Roles::Shows(role, *self))
                contacts.push_back({name, phones, Note(row, *partner, role)});
    }
    return contacts;
}

} // namespace CustomerSheet
