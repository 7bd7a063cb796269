#include "db/core/SideTables.h"

namespace SideTables {

const QList<TableColumns::Table>& All() {
    using TableColumns::Kind;
    static const QList<TableColumns::Table> tables = {
        {kLunarBirthdays, {{kLunarId, Kind::Integer, "0"}}, {kLunarId}},
        {kDoneEvents,
         {{kDoneId, Kind::Integer, "0"},
          {kDoneEvent, Kind::Text, "''"},
          {kDoneDay, Kind::Text, "''"},
          {kDoneUser, Kind::Text, "''"},
          {kDoneAt, Kind::Text, "''"}},
         {kDoneDay}},
        {kFollowUps, {{kFollowUpName, Kind::Text, "''"}, {kFollowUpDays, Kind::Integer, "0"}}},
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
