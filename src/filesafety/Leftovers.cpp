#include "filesafety/Leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <unistd.h>

namespace Leftovers {
namespace {

// QTemporaryFile's random part, with the companions a copy's swap sets aside under its name.
const QString kRandomPart = R"(\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$)";
// A copy under way is written to many times a second; one idle this long was left by a kill.
constexpr qint64 kIdleSeconds = 10 * 60;

void RemoveMatching(const QString& folder, const QRegularExpression& name,
                    const std::function<bool(const QFileInfo&)>& left = {}) {
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (name.match(entry.fileName()).hasMatch() && entry.ownerId() == ::getuid() && (!left || left(entry)))
            QFile::remove(entry.filePath());
}

} // namespace

void RemoveCopiesOf(const QString& targetPath) {
    const QFileInfo target(targetPath);
    RemoveMatching(target.absolutePath(),
                   QRegularExpression("^\\." + QRegularExpression::escape(target.fileName()) + kRandomPart));
}

void RemoveBackupCopies(const QString& folder) {
    // Every ending a backup's name may have (see WithBackupEnding).
    const QRegularExpression name(R"(^\..+\.[gM][mB][dB])" + kRandomPart);
    const QDateTime idleSince = QDateTime::currentDateTimeUtc().addSecs(-kIdleSeconds);
    RemoveMatching(folder, name, [&](const QFileInfo& entry) { return entry.lastModified() < idleSince; });
}

void RemoveInactiveJournal(const QString& databasePath) {
    QFile journal(databasePath + "-journal");
    if (!QFileInfo(journal.fileName()).isFile() || !journal.open(QIODevice::ReadOnly))
        return;
    char first = 0;
    const bool inactive = journal.read(&first, 1) <= 0 || first == 0;
    journal.close();
    if (inactive)
        journal.remove();
}

} // namespace Leftovers
