#include "db/core/SideTables.h"

namespace SideTables {

const QList<TableColumns::Table>& All() {
    static const QList<TableColumns::Table> tables = {};
    return tables;
}

} // namespace SideTables
