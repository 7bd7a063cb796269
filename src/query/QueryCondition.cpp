/*
 * Builds the query panel's field list once, on first use, from the customer fields that carry a
 * comparison, in their table order, and finds a field by its caption.
 */
#include "query/QueryCondition.h"

namespace QueryFields {

const QList<QueryField>& All() {
    static const QList<QueryField> fields = [] {
        QList<QueryField> all;
        for (const CustomerFields::Field& field : CustomerFields::kFields)
            if (field.query)
                all.append({CustomerFields::Caption(field.column), field.column, *field.query});
        return all;
    }();
    return fields;
}

const QueryField* Find(const QString& item) {
    for (const QueryField& field : All())
        if (field.item == item)
            return &field;
    return nullptr;
}

} // namespace QueryFields
