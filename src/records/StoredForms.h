#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The forms a customer record takes between the editor's controls, the record list and table 列表.
// Pure text rules, so they are checked without windows.
namespace StoredForms {

// The texts of the editor's controls that make up one record (the birthday's year edit is never
// stored and so is not here).
struct RecordTexts {
    QString groomName, brideName, phone, address;
    QString weddingYear, weddingMonth, weddingDay;
    QString shootYear, shootMonth, shootDay;
    QString receptionist;
    QString birthMonth, birthDay;
    QString packagePrice, package, packageContent, totalSpending, vip;
    QString apptYear, apptMonth, apptDay;
    QString satisfaction;
};

// The values of CustomerTable::StoredColumnNames() in stored form, in the same order.
QStringList StoredValues(const RecordTexts& texts);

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
