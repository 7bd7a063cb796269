#pragma once

#include "search/CustomerIndex.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

// The search index of the customer database the program works on. It is built from the database
// as a background job (the window stays usable meanwhile, see BackgroundJobs) and kept current by the
// program's own writes, which report the records they changed. It lives in memory only.
class CustomerSearch : public QObject {
    Q_OBJECT
  public:
    explicit CustomerSearch(QObject* parent = nullptr);
    ~CustomerSearch() override;

    // Reads every record of the customer database anew (at start-up, after a restore).
    void Rebuild();
    bool Started() const { return m_started; }
    bool Ready() const { return m_started && !m_build; }
    // Why the last build found no records to index; empty when it succeeded.
    const QString& BuildError() const { return m_buildError; }

    // Brings the records with these 编号 up to date: changed ones are indexed again, deleted ones
    // leave. During a build they are brought up to date once it is done.
    void Refresh(const QStringList& ids);

    // Fields a user may not see are neither indexed nor found; takes effect at the next Rebuild.
    void LeaveOut(CustomerTable::ListColumn column) { m_leftOut[column] = true; }

    // Valid once Ready().
    const CustomerIndex& Index() const { return *m_index; }

  signals:
    void Built();

  private:
    // What a build job makes; the job shares it, so a build no longer wanted is left to end on
    // its own and nobody waits for it.
    struct Build {
        std::unique_ptr<CustomerIndex> index = std::make_unique<CustomerIndex>();
        QString error;
        std::atomic<bool> cancel = false;
    };

    void FinishBuild();
    void StopBuild();

    std::unique_ptr<CustomerIndex> m_index;
    QString m_buildError;
    std::shared_ptr<Build> m_building;
    std::unique_ptr<QFutureWatcher<void>> m_build;
    bool m_started = false;
    QStringList m_waitingIds;
    std::array<bool, CustomerTable::COLUMN_COUNT> m_leftOut{};
};
