#include "reports/widgets/ReportReading.h"

#include "common/core/BackgroundJobs.h"
#include "db/DataSourceOpen.h"

#include <utility>

namespace {

// Runs on the background thread.
void ReadOn(const DataSource& source, const ReportRequest& request, StudioReport& report, QString& error) {
    const std::unique_ptr<DbConnection> connection = OpenDataSource(source, &error);
    if (connection && !report.Read(*connection, request))
        error = report.LastError();
}

} // namespace

ReportReading::ReportReading(DataSource source, QObject* parent) : QObject(parent), m_source(std::move(source)) {}

ReportReading::~ReportReading() {
    Drop();
}

void ReportReading::Start(const ReportRequest& request) {
    Drop();
    m_job = std::make_shared<Job>();
    m_watcher = std::make_unique<QFutureWatcher<void>>();
    connect(m_watcher.get(), &QFutureWatcher<void>::finished, this, &ReportReading::Finish);
    m_watcher->setFuture(BackgroundJobs::Run([job = m_job, source = m_source, request] {
        ReadOn(source, request, job->report, job->error);
    }));
}

// On the window's thread once the job has ended.
void ReportReading::Finish() {
    // Called by the watcher itself: it goes once its signal has been handled.
    m_watcher.release()->deleteLater();
    const std::shared_ptr<Job> job = std::exchange(m_job, nullptr);
    if (!job->error.isEmpty()) {
        emit Failed(job->error);
        return;
    }
    // The report is handed on without a copy; the job is done with it.
    emit Read(std::shared_ptr<const StudioReport>(job, &job->report));
}

// Gone with its watcher, the job's end is never reported.
void ReportReading::Drop() {
    m_watcher.reset();
    m_job.reset();
}
