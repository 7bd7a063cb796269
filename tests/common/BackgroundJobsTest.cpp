#include "common/core/BackgroundJobs.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <atomic>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The first job holds the background thread until the test lets it go: the second one, given
// meanwhile, has not begun by then, and then runs after it.
TEST(BackgroundJobsTest, JobsRunOneAtATimeInTheOrderGiven) {
    QSemaphore firstStarted;
    QSemaphore letFirstEnd;
    std::atomic<int> order = 0;
    std::atomic<int> firstEnded = -1;
    std::atomic<int> secondBegan = -1;
    QFuture<void> first = BackgroundJobs::Run([&] {
        firstStarted.release();
        letFirstEnd.acquire();
        firstEnded = order++;
    });
    QFuture<void> second = BackgroundJobs::Run([&] { secondBegan = order++; });
    firstStarted.acquire();
    EXPECT_EQ(secondBegan, -1);
    letFirstEnd.release();
    second.waitForFinished();
    first.waitForFinished();
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(secondBegan, 1);
}

int OwnNiceness() {
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

// Below the window in priority: the thread that gives the jobs has its own priority still.
TEST(BackgroundJobsTest, JobsRunAtALowerPriorityThanTheirGiver) {
    const int giver = OwnNiceness();
    QSemaphore started;
    std::atomic<int> job = giver;
    QFuture<void> run = BackgroundJobs::Run([&] {
        job = OwnNiceness();
        started.release();
    });
    started.acquire();
    run.waitForFinished();
    EXPECT_EQ(job, std::min(giver + BackgroundJobs::kNiceness, 19));
    EXPECT_EQ(OwnNiceness(), giver);
}

} // namespace
