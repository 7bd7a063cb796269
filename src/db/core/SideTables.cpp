#include "db/core/SideTables.h"

namespace SideTables {

const QList<TableColumns::Table>& All() {
    using TableColumns::Kind;
    static const QList<TableColumns::Table> tables = {
        {kRolesTable,
         {{kRolesUserColumn, Kind::Text, "''"}, {kRolesRoleColumn, Kind::Text, "''"}},
         {kRolesUserColumn}},
        {kSignInTable,
         {{kSignInIdColumn, Kind::Key, {}},
          {kSignInUserColumn, Kind::Text, "''"},
          {kSignInDeskColumn, Kind::Text, "''"},
          {kSignInTimeColumn, Kind::Text, "''"},
          {kSignInActionColumn, Kind::Text, "''"},
          {kSignInSuccessColumn, Kind::Integer, "0"}}},
    };
    return tables;
}

} // namespace SideTables
