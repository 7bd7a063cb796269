/*
 * Converts a customer record's texts between the editor's parts, the list's cell texts and the
 * stored values. Each rule is picked from the CustomerFields::kFields table: a field's storedForm
 * chooses how it is stored and its kind chooses how the list shows it. Key fields are left out of
 * every stored list. StoredRowValues takes list cells back to parts and on to stored values, and
 * RowShowsStored uses it to accept either form when comparing.
 */
#include "records/StoredForms.h"

namespace StoredForms {
namespace {

QString DatePart(const QString& part) {
    return part.isEmpty() ? QStringLiteral("00") : part;
}

} // namespace

// Texts are taken in kFields order, skipping Key fields and giving each field its PartCount parts.
// When the texts run out, the remaining parts stay empty, and texts beyond the last part are
// ignored.
RecordTexts::RecordTexts(std::initializer_list<QString> texts) {
    auto text = texts.begin();
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        if (field.storedForm == CustomerFields::StoredForm::Key)
            continue;
        for (int part = 0; part < CustomerFields::PartCount(field) && text != texts.end(); ++part)
            Part(field.column, part) = *text++;
    }
}

QString StoredValue(const CustomerFields::Field& field, const FieldTexts& texts) {
    using CustomerFields::StoredForm;
    switch (field.storedForm) {
    case StoredForm::DashWhenEmpty:
        return StoredText(texts[0]);
    case StoredForm::ZeroWhenEmpty:
        return StoredNumber(texts[0]);
    case StoredForm::Date:
        return StoredDate(texts[0], texts[1], texts[2]);
    case StoredForm::MonthDay:
        return StoredBirthday(texts[0], texts[1]);
    // Key and AsTyped fields store their first text unchanged.
    case StoredForm::Key:
    case StoredForm::AsTyped:
        break;
    }
    return texts[0];
}

QStringList StoredValues(const RecordTexts& texts) {
    QStringList values;
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (field.storedForm != CustomerFields::StoredForm::Key)
            values.append(StoredValue(field, texts.Field(field.column)));
    return values;
}

QString ListText(const CustomerFields::Field& field, const FieldTexts& texts) {
    // The list form follows the field's kind, not its stored form.
    switch (field.kind) {
    case CustomerFields::Kind::Date:
        return ListDateText(texts[0], texts[1], texts[2]);
    case CustomerFields::Kind::MonthDay:
        return ListBirthdayText(texts[0], texts[1]);
    default:
        return texts[0];
    }
}

FieldTexts CellTexts(const CustomerFields::Field& field, const QString& cell) {
    // A multi-part cell such as "2005-3-" gives {"2005", "3", ""}.
    return CustomerFields::PartCount(field) > 1 ? SplitDateText(cell) : FieldTexts{cell};
}

QStringList StoredRowValues(const QStringList& cells) {
    RecordTexts texts;
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        // A cell missing from `cells` reads as empty.
        const FieldTexts parts = CellTexts(field, cells.value(field.column));
        for (int part = 0; part < CustomerFields::PartCount(field); ++part)
            texts.Part(field.column, part) = parts[size_t(part)];
    }
    return StoredValues(texts);
}

// Key columns are never compared. A cell "2005--" matches a stored "2005-00-00" because the save
// of that row stores "2005-00-00".
bool RowShowsStored(const QStringList& cells, const QStringList& stored) {
    if (cells == stored)
        return true;
    const QStringList saved = StoredRowValues(cells);
    int value = 0;
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        if (field.storedForm == CustomerFields::StoredForm::Key)
            continue;
        const QString& text = stored.value(field.column);
        // saved holds only the non-key fields, so it is indexed by its own counter and not by the
        // column.
        if (cells.value(field.column) != text && saved[value] != text)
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
    // Only the first two dashes split: "2005-3-4-x" gives {"2005", "3", "4-x"}, and an empty text
    // gives three empty parts.
    return {parts.value(0), parts.value(1), parts.size() > 2 ? parts.mid(2).join('-') : QString()};
}

QString NewRecordCellText(int column, const QString& stored) {
    // The range check comes before indexing kFields by column; out of range, the stored text is
    // returned as it is.
    const bool textColumn =
        column >= 0 && column < CustomerTable::COLUMN_COUNT &&
        CustomerFields::kFields[size_t(column)].storedForm == CustomerFields::StoredForm::DashWhenEmpty;
    return textColumn && stored == "-" ? QString() : stored;
}

int FindPrefixEntry(const QStringList& entries, const QString& text) {
    // As in the platform's list search, an empty text begins no entry.
    if (text.isEmpty())
        return -1;
    const int count = int(entries.size());
    // Steps 1 to count visit the indexes 1, 2, …, count-1 and then 0; with three entries that is
    // 1, 2, 0. An empty list skips the loop, so there is no modulo by zero.
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace StoredForms
