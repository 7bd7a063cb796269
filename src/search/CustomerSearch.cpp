#include "search/CustomerSearch.h"

#include "common/core/BackgroundJobs.h"
#include "db/AccessDb.h"

#include <QSet>

#include <utility>

namespace {

QString RecordId(const RecordReader::Record& record) {
    const std::string_view id = record[CustomerTable::COL_ID];
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

// The record with the left-out fields empty.
RecordReader::Record Without(RecordReader::Record record,
                             const std::array<bool, CustomerTable::COLUMN_COUNT>& leftOut) {
    for (size_t c = 0; c < record.size(); ++c)
        if (leftOut[c])
            record[c] = {};
    return record;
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
    m_building = std::make_shared<Build>();
    m_build = std::make_unique<QFutureWatcher<void>>();
    connect(m_build.get(), &QFutureWatcher<void>::finished, this, &CustomerSearch::FinishBuild);
    m_build->setFuture(
        BackgroundJobs::Run([build = m_building, source = CurrentDataSource(), leftOut = m_leftOut] {
            if (build->cancel)
                return;
            RecordReader reader;
            const bool read = reader.Open(source) && reader.ReadAll(
                                                         [&](const RecordReader::Record& record) {
                                                             build->index->Add(Without(record, leftOut));
                                                         },
                                                         &build->cancel);
            if (!read)
                build->error = reader.LastError();
            build->index->Squeeze();
        }));
}

// Runs on the user-interface thread once the build job has ended.
void CustomerSearch::FinishBuild() {
    // Called by the watcher itself: it goes once its signal has been handled.
    m_build.release()->deleteLater();
    m_index = std::move(m_building->index);
    m_buildError = m_building->error;
    m_building.reset();
    if (!m_buildError.isEmpty())
        m_index->Clear();
    Refresh(std::exchange(m_waitingIds, {}));
    emit Built();
}

// A build no longer wanted stops at the end of its chunk; its result is dropped. Gone with its watcher,
// its end is never reported.
void CustomerSearch::StopBuild() {
    if (!m_build)
        return;
    m_building->cancel = true;
    m_building.reset();
    m_build.reset();
}

void CustomerSearch::Refresh(const QStringList& ids) {
    if (ids.isEmpty())
        return;
    if (m_build) {
        m_waitingIds += ids;
        return;
    }
    RecordReader reader;
    QSet<QString> gone(ids.begin(), ids.end());
    const bool read =
        reader.Open(CurrentDataSource()) && reader.ReadIds(ids, [&](const RecordReader::Record& record) {
            gone.remove(RecordId(record));
            m_index->Put(Without(record, m_leftOut));
        });
    // Without an answer from the database nothing is known to be gone.
    if (!read)
        return;
    m_index->Remove(QStringList(gone.begin(), gone.end()));
}
