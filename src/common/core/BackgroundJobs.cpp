#include "common/core/BackgroundJobs.h"

#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace BackgroundJobs {
namespace {

// One thread, kept for the program's life.
struct OneThread {
    OneThread() {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }
    QThreadPool pool;
};

QThreadPool& Pool() {
    static OneThread one;
    return one.pool;
}

// On Linux a thread's own nice value is its priority (Qt's thread priorities change nothing for
// ordinary threads there). It is lowered once, from what the thread inherited: a program started
// at a lower priority keeps its jobs below it, never above.
void LowerPriority() {
    thread_local const bool lowered = [] {
        const id_t self = id_t(gettid());
        errno = 0;
        const int inherited = getpriority(PRIO_PROCESS, self);
        return errno == 0 && setpriority(PRIO_PROCESS, self, std::min(inherited + kNiceness, 19)) == 0;
    }();
    Q_UNUSED(lowered);
}

} // namespace

QFuture<void> Run(std::function<void()> job) {
    // A promise's future is only waited for: it never runs its job on the waiting thread beside
    // the one running (as a future of QtConcurrent::run would).
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    Pool().start([promise, job = std::move(job)] {
        LowerPriority();
        job();
        promise->finish();
    });
    return future;
}

} // namespace BackgroundJobs
