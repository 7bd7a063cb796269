#include "records/RecordList.h"
#include "db/core/CustomerTable.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

namespace {

// On a wide screen the address column takes the room the other columns leave, so the list
// shows whole addresses instead of an empty strip; in a narrow one it keeps its width and the
// list scrolls. The other columns keep theirs, also after the user widened one of them.
TEST(RecordList, TheAddressColumnTakesTheRoomTheOthersLeave) {
    CRecordList list;
    list.InsertTopItem(QStringList(16, "x"));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    const int phoneWidth = list.columnWidth(CustomerTable::COL_PHONE);

    list.resize(1580, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return header->length() == list.viewport()->width(); }))
        << header->length() << " " << list.viewport()->width();
    EXPECT_GT(list.columnWidth(CustomerTable::COL_ADDRESS), 400);
    EXPECT_EQ(list.columnWidth(CustomerTable::COL_PHONE), phoneWidth);

    list.setColumnWidth(CustomerTable::COL_PHONE, phoneWidth + 50);
    EXPECT_EQ(header->length(), list.viewport()->width()) << "the address gives way";

    list.resize(500, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.columnWidth(CustomerTable::COL_ADDRESS) == 100; }));
    EXPECT_GT(header->length(), list.viewport()->width());
}

} // namespace
