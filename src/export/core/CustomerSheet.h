#pragma once

#include "db/core/CustomerFields.h"
#include "export/core/SheetTable.h"
#include "export/core/VCardFile.h"
#include "roles/Role.h"

#include <vector>

// A customer record's sixteen texts in list order, as table 列表 or the record list holds them.
using CustomerRow = QStringList;

// Customer records as an exported table and as contacts: the fields a role sees, headed by the
// field table's captions (what an import maps back), each value in its natural type.
namespace CustomerSheet {

inline const QString kSheetName = QStringLiteral("客户资料");

// The fields an export of `role` holds: every one the role sees but the record's number, in list
// order.
std::vector<CustomerFields::Field> Columns(Role role);

SheetTable Table(const std::vector<CustomerRow>& rows, Role role);

// One contact per partner with a name, with the couple's phone numbers and the other partner
// and the wedding day in its note.
std::vector<VCardContact> Contacts(const std::vector<CustomerRow>& rows, Role role);

// A stored text of `field` as a cell: an empty mark ("-", a date of "00" parts) as an empty text,
// an amount as a number, a complete date as a date; anything else as the text itself.
SheetCell Cell(const CustomerFields::Field& field, const QString& text);

} // namespace CustomerSheet
