#pragma once

#include <QHash>
#include <QStringList>

#include <optional>

class CAccessDb;
class CRecordList;
class QWidget;

// The sixteen list texts (list order) of the current row of the connection's result set; false
// when a field could not be read (the connection has said why).
bool ReadListTexts(CAccessDb& db, QStringList& texts);

// Brings rows of the record list in step with table 列表 while other desks share it: a row whose
// record another desk changed shows the stored texts, a row whose record is gone leaves the list,
// a record another desk added goes in at the top. Reads go through the connection, which reports
// an engine error itself, a range of 编号 at a time, so 100,000 rows take a few dozen queries.
class RecordListSync {
  public:
    RecordListSync(CAccessDb& db, CRecordList& list) : m_db(db), m_list(list) {}

    struct Outcome {
        bool read = false;   // false when 列表 could not be read: the list is as it was
        QStringList changed; // 编号 of the rows that show other texts now
        QStringList removed; // 编号 of the rows removed because their records are gone
    };
    // Every row of the list.
    Outcome RefreshAll();
    // The rows of these records, where the list has them.
    Outcome Refresh(const QStringList& ids);
    // Puts the stored record at the top of the list, as this desk's own insert shows a new one;
    // false when it is not stored or already listed.
    bool InsertStored(const QString& id);
    // Before the selected rows' records are deleted: rows of records already gone leave the list;
    // when another desk changed a selected record since its row was read, the row shows the
    // stored texts and the user is asked again. True when selected rows are left to delete and
    // the user agreed; `outcome` tells what the check changed in the list.
    bool ConfirmDelete(QWidget* owner, Outcome* outcome);

    // The stored texts (sixteen, list order) of those records that 列表 still holds, by 编号;
    // nullopt when 列表 could not be read.
    std::optional<QHash<QString, QStringList>> ReadStored(const QStringList& ids);

  private:
    QStringList RowTexts(int row) const;

    CAccessDb& m_db;
    CRecordList& m_list;
};
