#include "presence/core/DeskPresence.h"

#include "db/server/PgConnection.h"
#include "presence/core/EditorName.h"

#include <QSocketNotifier>

#include <limits>
#include <utility>

namespace {

// The records other desks hold, with the names their presence connections go by.
const char* const kEditorsSql = R"(
SELECT l.objid::bigint, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
WHERE l.locktype = 'advisory' AND l.granted AND l.classid = $1::oid AND l.objsubid = 2
  AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())
  AND l.pid <> pg_backend_pid())";

// Lets go of what the connection held, takes `id` (a lock's key is a 32-bit number: a record
// beyond it is shown to nobody) and tells the other desks.
QString ShowSql(std::int64_t id) {
    QString sql = "SELECT pg_advisory_unlock_all();";
    if (id > 0 && id <= std::numeric_limits<std::int32_t>::max())
        sql += QString(" SELECT pg_try_advisory_lock_shared(%1, %2);").arg(DeskPresence::kLockSpace).arg(id);
    return sql + " NOTIFY " + DeskPresence::kChannel + ";";
}

} // namespace

DeskPresence::DeskPresence(QObject* parent, int pollMs) : QObject(parent) {
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        m_readWanted = true;
        SendNext();
    });
}

DeskPresence::~DeskPresence() = default;

bool DeskPresence::Start(const DataSource& source, const QString& user) {
    Stop();
    if (!source.IsServer())
        return false;
    m_source = source;
    m_user = user;
    return Connect();
}

// A statement sent now reaches the server before the connection's end, which it learns next.
void DeskPresence::Stop() {
    if (m_connection && m_sent == Sent::Nothing)
        m_connection->Send(ShowSql(0));
    m_source = {};
    m_wanted = 0;
    Disconnect();
}

void DeskPresence::Resume() {
    if (!Running() && m_source.IsServer())
        Connect();
}

bool DeskPresence::Running() const {
    return m_notifier != nullptr;
}

void DeskPresence::Show(std::int64_t id) {
    m_wanted = id;
    SendNext();
}

bool DeskPresence::Connect() {
    auto connection = std::make_unique<PgConnection>();
    if (!connection->Open(m_source.server) ||
        !connection->SetApplicationName(EditorName::ApplicationName(m_user)) ||
        !connection->Listen(kChannel) || connection->Socket() < 0)
        return false;
    m_connection = std::move(connection);
    m_notifier = std::make_unique<QSocketNotifier>(m_connection->Socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &DeskPresence::Read);
    m_held = 0;
    m_readWanted = true;
    m_poll.start();
    SendNext();
    return true;
}

// The notifier may be the one whose signal runs now: it goes once the signal has returned.
void DeskPresence::Disconnect() {
    m_poll.stop();
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    m_connection.reset();
    m_sent = Sent::Nothing;
    m_held = 0;
    if (!std::exchange(m_editors, {}).isEmpty())
        emit EditorsChanged();
}

void DeskPresence::Read() {
    if (!m_connection->TakeNotices().isEmpty())
        m_readWanted = true;
    if (m_sent != Sent::Nothing && m_connection->AnswerCame()) {
        const std::optional<QList<QStringList>> answer = m_connection->TakeAnswer();
        const Sent sent = std::exchange(m_sent, Sent::Nothing);
        if (answer && sent == Sent::Read)
            TakeEditors(*answer);
        else if (answer && sent == Sent::Show)
            emit Shown(m_held);
    }
    // A connection the server dropped has closed its socket: the notifier would fire for ever.
    if (m_connection->Socket() != int(m_notifier->socket())) {
        Disconnect();
        return;
    }
    SendNext();
}

void DeskPresence::SendNext() {
    if (!m_connection || m_sent != Sent::Nothing)
        return;
    const bool show = m_wanted != m_held;
    if (!show && !m_readWanted)
        return;
    // The connection broke without a word on its socket: it is opened again when the server is back.
    if (!(show ? m_connection->Send(ShowSql(m_wanted))
               : m_connection->Send(kEditorsSql, {QString::number(kLockSpace)}))) {
        Disconnect();
        return;
    }
    if (show) {
        m_held = m_wanted;
        m_sent = Sent::Show;
    } else {
        m_readWanted = false;
        m_sent = Sent::Read;
    }
}

void DeskPresence::TakeEditors(const QList<QStringList>& rows) {
    QHash<std::int64_t, QStringList> editors;
    for (const QStringList& row : rows) {
        const std::optional<QString> user = EditorName::User(row.value(1));
        QStringList& names = editors[row.value(0).toLongLong()];
        if (user && !names.contains(*user))
            names.append(*user);
    }
    editors.removeIf([](const auto& entry) { return entry.value().isEmpty(); });
    for (QStringList& names : editors)
        names.sort();
    if (editors == m_editors)
        return;
    m_editors = std::move(editors);
    emit EditorsChanged();
}
