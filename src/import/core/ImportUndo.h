#pragma once

#include "db/CustomerBatch.h"

#include <QString>

#include <optional>

class CAccessDb;

// "撤销导入": the last import taken back. It removes the records the import added that are still
// there and gives the records it merged into the texts they had before, as one step of the
// history that bears the import's step id, so the import counts as undone.
namespace ImportUndo {

// The step id of the last import when it has not been undone; nothing when there is none or the
// connection failed (`failed` then tells).
std::optional<QString> LastImport(CAccessDb& db, bool* failed);

// The changes that take the import `step` back; nothing when the connection failed.
std::optional<CustomerBatch> Plan(CAccessDb& db, const QString& step);

} // namespace ImportUndo
