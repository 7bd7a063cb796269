#pragma once

#include "db/core/SettingsTables.h"

#include <QString>
#include <QStringList>

// Table 列表 (one customer record per row) and the files that hold it: the one description that
// the record list, the editor, queries, the database tool, tests and benchmarks share.
namespace CustomerTable {

inline const QString kTable = QStringLiteral("列表");
// The key column, numbered by the database.
inline const QString kIdColumn = QStringLiteral("编号");

// The sixteen columns of the record list, in list order; each shows the 列表 column of the same
// position in ColumnNames().
enum ListColumn {
    COL_GROOM = 0,
    COL_BRIDE,
    COL_PHONE,
    COL_ADDRESS,
    COL_WEDDING,
    COL_SHOOT,
    COL_RECEPTIONIST,
    COL_BIRTHDAY,
    COL_PACKAGE_PRICE,
    COL_PACKAGE,
    COL_PACKAGE_CONTENT,
    COL_ID,
    COL_TOTAL_SPENDING,
    COL_VIP,
    COL_APPOINTMENT,
    COL_SATISFACTION,
    COLUMN_COUNT
};

// The 列表 column behind each list column, in list order (CustomerFields says more of each).
const QStringList& ColumnNames();
const QString& ColumnName(ListColumn column);
// The fifteen columns a save writes (every column but the key), in list order.
const QStringList& StoredColumnNames();

} // namespace CustomerTable

// Where the files live, relative to the data folder and the mirror folder.
namespace DataFiles {
inline const QString kDatabase = QStringLiteral("dbo/mydbo.mdb");
inline const QString kMirrorFileName = QStringLiteral("资料同步.gmd");
// The mirror folder a new database starts with, in the data folder.
inline const QString kMirrorFolder = QStringLiteral("mirror");
// Beside the database: written when a run ends with every write in the mirror too (see
// MirrorMarker).
inline const QString kMirrorMarkerFileName = QStringLiteral("mirror-in-step");
// Beside the database while the mirror moves to another folder (see MirrorMove).
inline const QString kMirrorMoveFileName = QStringLiteral("mirror-moving");
// Beside the database: held by the program or the tool that writes the data folder (see
// DataFolderLock).
inline const QString kDataFolderLockFileName = QStringLiteral(".lumestra.lock");
// The tables every customer database holds.
inline const QStringList kTables = {CustomerTable::kTable, ReceptionistTable().table, PackageTable().table,
                                    QStringLiteral("admin"), SystemSettingsTable::kTable};
} // namespace DataFiles
