#pragma once

#include "db/core/CustomerFields.h"

#include <QString>

#include <optional>

// A cell of an imported sheet read into the stored form of its field: dates in the common forms
// (2024-5-1, 2024/5/1, 2024.5.1, 2024年5月1日, 20240501, 5-1, an Excel day number, a time after
// the date left out), a birthday's month and day, a phone's numbers, money as a whole number, a
// choice among the fixed entries, texts within their length. An empty cell gives the field's
// empty stored form.
namespace ValueReading {

// The stored text; nothing when the cell cannot be read as the field.
std::optional<QString> Stored(const CustomerFields::Field& field, const QString& cell);

} // namespace ValueReading
