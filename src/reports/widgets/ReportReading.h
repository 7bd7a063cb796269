#pragma once

#include "db/core/DbConnection.h"
#include "reports/core/StudioReport.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>

// Reads reports as background jobs, on a connection of their own, so the window never waits for
// the engine. Only the last request counts: a read started before it is left to end on its own
// and its result is dropped.
class ReportReading : public QObject {
    Q_OBJECT
  public:
    explicit ReportReading(DataSource source, QObject* parent = nullptr);
    ~ReportReading() override;

    void Start(const ReportRequest& request);
    bool Busy() const { return m_watcher != nullptr; }

  signals:
    void Read(std::shared_ptr<const StudioReport> report);
    void Failed(const QString& error);

  private:
    // What a read job makes; the job shares it, so a read no longer wanted needs nobody to wait.
    struct Job {
        StudioReport report;
        QString error;
    };

    void Finish();
    void Drop();

    DataSource m_source;
    std::shared_ptr<Job> m_job;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
};
