#pragma once

#include "db/core/CustomerFields.h"

#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>

// The forms a customer record takes between the editor's controls, the record list and table 列表.
// Pure text rules, so they are checked without windows.
namespace StoredForms {

// One field's texts as the editor types them: its text, or the parts of a date (year, month,
// day; a birthday's month and day).
using FieldTexts = std::array<QString, 3>;

// The texts of the editor's controls that make up one record, field by field (the record's
// number and the birthday's year are never stored and so are not here).
class RecordTexts {
  public:
    RecordTexts() = default;
    // The texts in list order, a date's parts one after another, as the editor's tab order
    // meets them.
    RecordTexts(std::initializer_list<QString> texts);

    QString& Part(CustomerTable::ListColumn column, int part = 0) { return m_fields[column][size_t(part)]; }
    const FieldTexts& Field(CustomerTable::ListColumn column) const { return m_fields[column]; }

  private:
    std::array<FieldTexts, CustomerTable::COLUMN_COUNT> m_fields;
};

// What a save stores for the texts of `field`.
QString StoredValue(const CustomerFields::Field& field, const FieldTexts& texts);
// The values of CustomerTable::StoredColumnNames() in stored form, in the same order.
QStringList StoredValues(const RecordTexts& texts);
// What the record list shows while `field` is typed.
QString ListText(const CustomerFields::Field& field, const FieldTexts& texts);
// The texts the editor shows for a list cell of `field`.
FieldTexts CellTexts(const CustomerFields::Field& field, const QString& cell);

// What a save of the list row `cells` (the sixteen texts in list order) stores, in the order of
// the stored columns: so a row typed into and saved and the stored record compare equal although
// the row shows an empty date part where the record holds "00".
QStringList StoredRowValues(const QStringList& cells);
// Whether the list row `cells` shows the record as `stored` holds it (both sixteen texts in list
// order): each cell shows the stored text itself or what a save of the row would store.
bool RowShowsStored(const QStringList& cells, const QStringList& stored);

// "-" for an empty text.
QString StoredText(const QString& text);
// "0" for an empty number.
QString StoredNumber(const QString& digits);
// Year, month and day joined by "-", each part as typed and "00" when empty.
QString StoredDate(const QString& year, const QString& month, const QString& day);
// Month and day joined by "-", "00" for an empty part.
QString StoredBirthday(const QString& month, const QString& day);

// What the record list shows while a date is typed: the parts as they stand, empty ones empty
// (a year alone gives "2005--").
QString ListDateText(const QString& year, const QString& month, const QString& day);
QString ListBirthdayText(const QString& month, const QString& day);

// The parts of a date text split at "-": year, month and day for a date, month and day for a
// birthday; a part the text does not have is empty. A text with more than three parts keeps the
// rest in the third part and no part is cut, so a saved record never loses what it held.
std::array<QString, 3> SplitDateText(const QString& text);

// A new record's cell text in the list: its stored "-" shows as an empty cell in the name,
// telephone, address and package contents columns.
QString NewRecordCellText(int column, const QString& stored);

// The entry of a choice list that the editor selects for `text`: the first entry that begins
// with it, letters compared without regard to case, searched from the second entry to the last
// and then the first. -1 when none begins with it; an empty text begins none.
int FindPrefixEntry(const QStringList& entries, const QString& text);

} // namespace StoredForms
