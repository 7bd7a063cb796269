/*
 * Checks the role table three ways. A parameterized test runs each role against all seven rights
 * and expects Allows to be true for exactly the rights listed for that role. A name test requires
 * Name and FromName to round-trip and FromName to reject near-misses. A field test requires that
 * only the receptionist has fields hidden.
 */
#include "roles/Role.h"

#include <gtest/gtest.h>

namespace {

// Any right not in allowed must be refused to role, so an empty list means the role may do
// nothing.
struct Rights {
    Role role;
    std::vector<Right> allowed;
};

class RoleRights : public ::testing::TestWithParam<Rights> {};

// Each role against every right: what it is granted, and nothing more.
TEST_P(RoleRights, GrantsExactlyItsRights) {
    // The seven rights are listed by hand, so a new Right value is checked only once it is added
    // here.
    for (const Right right : {Right::ManageUsers, Right::Restore, Right::SystemParameters, Right::NameLists,
                              Right::DeleteRecords, Right::Export, Right::SeeAmounts}) {
        const bool expected = std::find(GetParam().allowed.begin(), GetParam().allowed.end(), right) !=
                              GetParam().allowed.end();
        // The right is streamed as an int so that a failure names the right that broke.
        EXPECT_EQ(Roles::Allows(GetParam().role, right), expected) << int(right);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, RoleRights,
    ::testing::Values(Rights{Role::Owner,
                             {Right::ManageUsers, Right::Restore, Right::SystemParameters, Right::NameLists,
                              Right::DeleteRecords, Right::Export, Right::SeeAmounts}},
                      Rights{Role::Manager,
                             {Right::NameLists, Right::DeleteRecords, Right::Export, Right::SeeAmounts}},
                      Rights{Role::Receptionist, {}}));

TEST(RoleNames, ReadBackAsTheirRoleAndNothingElseIsOne) {
    EXPECT_EQ(Roles::Names(), (QStringList{"店主", "经理", "前台"}));
    for (const Role role : {Role::Owner, Role::Manager, Role::Receptionist})
        EXPECT_EQ(Roles::FromName(Roles::Name(role)), role);
    // A trailing blank, a Latin spelling and the empty string must each give a result that tests
    // false.
    for (const QString other : {"", "店主 ", "owner", "管理员"})
        EXPECT_FALSE(Roles::FromName(other)) << other.toStdString();
}

// Only the two amounts are kept from a receptionist.
TEST(RoleFields, AReceptionistSeesEveryFieldButTheAmounts) {
    QStringList hidden;
    // Hidden fields are collected by stored name in kFields order, so the expected list also fixes
    // their order.
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        EXPECT_TRUE(Roles::Shows(Role::Owner, field));
        EXPECT_TRUE(Roles::Shows(Role::Manager, field));
        if (!Roles::Shows(Role::Receptionist, field))
            hidden.append(QString::fromUtf8(field.stored));
    }
    EXPECT_EQ(hidden, (QStringList{"套系金额", "前后期消费总额"}));
}

} // namespace
