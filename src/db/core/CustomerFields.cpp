/*
 * Builds the column name lists from the kFields rows once, on the first call, and maps a field's
 * choices to the table its entries are read from.
 */
#include "db/core/CustomerFields.h"

#include "db/core/SettingsTables.h"

namespace CustomerTable {

const QStringList& ColumnNames() {
    static const QStringList names = [] {
        QStringList all;
        for (const CustomerFields::Field& field : CustomerFields::kFields)
            all.append(QString::fromUtf8(field.stored));
        return all;
    }();
    return names;
}

const QString& ColumnName(ListColumn column) {
    // kFields rows stand in list order, so a list column used as the index finds its own 列表 column
    // name.
    return ColumnNames().at(column);
}

const QStringList& StoredColumnNames() {
    static const QStringList names = [] {
        QStringList stored;
        for (const CustomerFields::Field& field : CustomerFields::kFields)
            if (field.storedForm != CustomerFields::StoredForm::Key)
                stored.append(ColumnName(field.column));
        return stored;
    }();
    return names;
}

} // namespace CustomerTable

namespace CustomerFields {

QString Caption(CustomerTable::ListColumn column) {
    return QString::fromUtf8(Of(column).caption);
}

const NameTable* ChoiceTable(const Field& field) {
    switch (field.choices) {
    case Choices::Receptionists:
        return &ReceptionistTable();
    case Choices::Packages:
        return &PackageTable();
    case Choices::None:
    case Choices::Fixed:
        break;
    }
    return nullptr;
}

} // namespace CustomerFields
