#pragma once

#include <QFuture>

#include <functional>

// The program's background work (the search index build, the automatic backups) runs here: one
// job at a time, in the order given, on one thread at low priority. Two jobs at once would only
// compete with each other and with the window for the processor and the disk, and each would take
// longer; at low priority the window always comes first.
namespace BackgroundJobs {

// How much lower than the window's the background thread's priority is (a nice value).
inline constexpr int kNiceness = 10;

// Queues `job` behind the ones given before it. Waiting for the returned future waits for those
// jobs too.
QFuture<void> Run(std::function<void()> job);

} // namespace BackgroundJobs
