#pragma once

#include "roles/Role.h"

class CRecordList;
class QWidget;

// "导出...": the export dialog, then the file dialog, then the selected rows or the whole list
// written as the list shows them, in its order, with the fields `role` sees. The user is told
// how many records went into the file, or why none did.
namespace ListExport {

void Run(QWidget* owner, const CRecordList& list, Role role);

} // namespace ListExport
