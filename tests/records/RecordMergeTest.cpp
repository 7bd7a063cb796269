#include "records/RecordMerge.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Three fields: a record read as {"a", "b", "c"} and shown as such, unless a case says otherwise.
struct MergeCase {
    const char* name;
    RecordBase base;
    QStringList own;
    QStringList stored;
    QStringList values;
    QList<int> theirs;
    QList<int> conflicts;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

const RecordBase kRead{{"a", "b", "c"}, {"a", "b", "c"}};

class MergeRecordCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeRecordCases, KeepsEachDesksChange) {
    const MergeCase& c = GetParam();
    const RecordMerge merge = MergeRecord(c.base, c.own, c.stored);
    EXPECT_EQ(merge.values, c.values);
    EXPECT_EQ(merge.theirs, c.theirs);
    EXPECT_EQ(merge.conflicts, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRecordCases,
    ::testing::Values(
        MergeCase{"NobodyChanged", kRead, {"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}, {}, {}},
        MergeCase{"OnlyThisDesk", kRead, {"A", "b", "c"}, {"a", "b", "c"}, {"A", "b", "c"}, {}, {}},
        MergeCase{"OnlyTheOtherDesk", kRead, {"a", "b", "c"}, {"a", "B", "c"}, {"a", "B", "c"}, {1}, {}},
        MergeCase{"DifferentFields", kRead, {"A", "b", "c"}, {"a", "B", "c"}, {"A", "B", "c"}, {1}, {}},
        MergeCase{"SameFieldSameValue", kRead, {"A", "b", "c"}, {"A", "b", "c"}, {"A", "b", "c"}, {0}, {}},
        MergeCase{
            "SameFieldOtherValues", kRead, {"A", "b", "c"}, {"X", "B", "c"}, {"A", "B", "c"}, {0, 1}, {0}},
        // Read as empty, shown as "-": the field unchanged writes "-", which is no change of its own.
        MergeCase{"StoredInAnotherForm",
                  {{"", "b", "c"}, {"-", "b", "c"}},
                  {"-", "b", "c"},
                  {"X", "b", "c"},
                  {"X", "b", "c"},
                  {0},
                  {}},
        // The record could not be read when shown: every difference is the user's to decide.
        MergeCase{"NoBase", {}, {"A", "b", "c"}, {"a", "B", "c"}, {"A", "b", "c"}, {0, 1}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
