#pragma once

#include "search/CustomerIndex.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// The search index of the customer database the program works on. It is built from the database
// in the background (the window stays usable meanwhile) and kept current by the program's own
// writes, which report the records they changed. It lives in memory only.
class CustomerSearch : public QObject {
    Q_OBJECT
  public:
    explicit CustomerSearch(QObject* parent = nullptr);
    ~CustomerSearch() override;

    // Reads every record of the customer database anew (at start-up, after a restore).
    void Rebuild();
    bool Started() const { return m_started; }
    bool Ready() const { return m_started && !m_thread; }
    // Why the last build found no records to index; empty when it succeeded.
    const QString& BuildError() const { return m_buildError; }

    // Brings the records with these 编号 up to date: changed ones are indexed again, deleted ones
    // leave. During a build they are brought up to date once it is done.
    void Refresh(const QStringList& ids);

    // Valid once Ready().
    const CustomerIndex& Index() const { return *m_index; }

  signals:
    void Built();

  private:
    void FinishBuild();
    void StopBuild();

    std::unique_ptr<CustomerIndex> m_index;
    std::unique_ptr<CustomerIndex> m_building; // written by the build thread alone
    QString m_buildError;
    QString m_threadError; // written by the build thread alone
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel = false;
    bool m_started = false;
    QStringList m_waitingIds;
};
