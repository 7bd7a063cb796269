#include "filesafety/MirrorMarker.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"

#include <QFile>
#include <QFileInfo>

namespace MirrorMarker {
namespace {

QString MarkerPath(const QString& databasePath) {
    return QFileInfo(databasePath).absolutePath() + "/" + DataFiles::kMirrorMarkerFileName;
}

} // namespace

QString Take(const QString& databasePath) {
    QFile marker(MarkerPath(databasePath));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    const QString mirror = QString::fromUtf8(marker.readAll());
    marker.close();
    // A marker that cannot be removed would vouch for a mirror this run may leave behind.
    return marker.remove() ? mirror : QString();
}

void WriteAtCleanEnd(const CAccessDb& db, const QString& databasePath) {
    QFile marker(MarkerPath(databasePath));
    marker.remove();
    if (!db.MirrorAttached() || db.MirrorInStep() != db.MirrorPath())
        return;
    // A marker cut short names no mirror, so it vouches for none.
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        marker.write(db.MirrorPath().toUtf8());
}

} // namespace MirrorMarker
