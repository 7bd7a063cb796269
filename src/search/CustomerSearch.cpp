#include "search/CustomerSearch.h"

#include "db/AccessDb.h"

#include <QSet>
#include <QThread>

#include <utility>

namespace {

QString RecordId(const RecordReader::Record& record) {
    const std::string_view id = record[CustomerTable::COL_ID];
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

} // namespace

CustomerSearch::CustomerSearch(QObject* parent)
    : QObject(parent), m_index(std::make_unique<CustomerIndex>()) {}

CustomerSearch::~CustomerSearch() {
    StopBuild();
}

void CustomerSearch::Rebuild() {
    StopBuild();
    m_started = true;
    m_building = std::make_unique<CustomerIndex>();
    m_threadError.clear();
    m_cancel = false;
    const DataSource source = CurrentDataSource();
    m_thread = QThread::create([this, source] {
        RecordReader reader;
        const bool read = reader.Open(source) && reader.ReadAll([this](const RecordReader::Record& record) {
            if (!m_cancel)
                m_building->Add(record);
        });
        if (!read)
            m_threadError = reader.LastError();
        m_building->Squeeze();
    });
    connect(m_thread, &QThread::finished, this, &CustomerSearch::FinishBuild);
    m_thread->start(QThread::LowPriority);
}

// Runs on the user-interface thread once the build thread has ended.
void CustomerSearch::FinishBuild() {
    // The end of a build that was stopped may still be on its way.
    if (!m_thread || !m_thread->isFinished())
        return;
    m_thread->deleteLater();
    m_thread = nullptr;
    m_index = std::move(m_building);
    m_buildError = m_threadError;
    if (!m_buildError.isEmpty())
        m_index->Clear();
    Refresh(std::exchange(m_waitingIds, {}));
    emit Built();
}

// A build no longer wanted stops at its next record; its result is dropped.
void CustomerSearch::StopBuild() {
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_building.reset();
}

void CustomerSearch::Refresh(const QStringList& ids) {
    if (ids.isEmpty())
        return;
    if (m_thread) {
        m_waitingIds += ids;
        return;
    }
    RecordReader reader;
    QSet<QString> gone(ids.begin(), ids.end());
    const bool read =
        reader.Open(CurrentDataSource()) && reader.ReadIds(ids, [&](const RecordReader::Record& record) {
            gone.remove(RecordId(record));
            m_index->Put(record);
        });
    // Without an answer from the database nothing is known to be gone.
    if (!read)
        return;
    m_index->Remove(QStringList(gone.begin(), gone.end()));
}
