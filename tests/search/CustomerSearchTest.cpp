#include "search/CustomerSearch.h"
#include "common/core/BackgroundJobs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>

namespace {

// Another background job (an automatic backup) holds the background thread while the index is
// built again, twice: the window neither waits for that job nor for the build it gave up, and the
// last build is the one that counts once the thread is free.
TEST(CustomerSearchTest, ABuildGivenUpWhileQueuedNeverHoldsTheWindow) {
    TestDatabase db;
    db.AddRecord(db.DbPath(), {"新郎姓名"}, {"李明朗"});
    CustomerSearch search;
    QSemaphore release;
    bool heldToTheEnd = false;
    QFuture<void> other = BackgroundJobs::Run([&] { heldToTheEnd = release.tryAcquire(1, 10000); });
    search.Rebuild();
    db.AddRecord(db.DbPath(), {"新郎姓名"}, {"王芳"});
    search.Rebuild();
    EXPECT_FALSE(search.Ready());
    release.release();
    other.waitForFinished();
    EXPECT_TRUE(heldToTheEnd);

    QSignalSpy built(&search, &CustomerSearch::Built);
    ASSERT_TRUE(built.wait(10000));
    EXPECT_TRUE(search.Ready());
    EXPECT_EQ(search.Index().Count(), 2);
    EXPECT_FALSE(built.wait(200)); // the build given up reports nothing
}

} // namespace
