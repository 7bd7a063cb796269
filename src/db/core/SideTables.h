#pragma once

#include "db/core/TableColumns.h"

// Tables the program keeps beside the five customer tables, on both engines: the five keep their
// columns, so an older copy of the program still opens a database that holds these as well.
// Every open of a file (and of its mirror) makes the ones it lacks, data copies between engines
// carry them, and a restored file may hold them or not.
namespace SideTables {

const QList<TableColumns::Table>& All();

} // namespace SideTables
