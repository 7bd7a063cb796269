#include "common/core/BackgroundJobs.h"

#include <QPromise>
#include <QThreadPool>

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
// ordinary threads there). It is set once: an ordinary user may lower a priority, not raise it.
void LowerPriority() {
    thread_local const bool lowered = setpriority(PRIO_PROCESS, id_t(gettid()), kNiceness) == 0;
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
