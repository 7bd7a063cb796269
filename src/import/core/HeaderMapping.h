#pragma once

#include "db/core/CustomerTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which customer field a column of an imported sheet fills, found from its header: the field
// table's caption and stored name, and the names other programs and studios give them, in
// Chinese and English. Case, blanks and punctuation around the words do not count.
namespace HeaderMapping {

using Target = std::optional<CustomerTable::ListColumn>;

// The field a header names; nothing for a header that names none (or the record's number,
// which the database gives).
Target FieldOf(const QString& header);

// Per column of `headers`, its field; a field named twice is filled from its first column.
QList<Target> Map(const QStringList& headers);

} // namespace HeaderMapping
