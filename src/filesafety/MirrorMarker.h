#pragma once

#include <QString>

class CAccessDb;

// Whether the last run ended with every write in the mirror too: a small file beside the
// customer database that names the mirror. It is written only at a clean end and taken away at
// the start of the next run (and by anything else that writes the database alone), so a run that
// was killed, or that wrote to the database alone, leaves none and the next refresh copies the
// mirror afresh even when the two files are of equal length.
namespace MirrorMarker {

// The mirror file the last run left in step (empty when none); the marker is removed.
QString Take(const QString& databasePath);

// At a clean end: records the mirror of `db` when it holds every write of the run.
void WriteAtCleanEnd(const CAccessDb& db, const QString& databasePath);

} // namespace MirrorMarker
