#pragma once

#include "history/RecordHistory.h"

#include <QDialog>

class CAccessDb;
class EntryTable;
class QPushButton;

// "历史": a customer record's changes, newest first, each with who made it, when and on which
// desk. Any change can be put back: its field alone, or the whole record as it was before it.
class CHistoryDlg : public QDialog {
    Q_OBJECT
  public:
    // Changes of the `hidden` columns are neither shown nor put back.
    CHistoryDlg(CAccessDb* pDb, std::int64_t record, const QStringList& hidden = {},
                QWidget* parent = nullptr);

    EntryTable* Entries() const { return m_listHistory; }

  signals:
    // The record was written; its row and the search must show it afresh.
    void RecordPutBack(const QString& id);

  private:
    void Reload();
    // The put-back of a field needs a row that names one.
    void EnableButtons();
    // The field of the entry at `row`; empty for none.
    QString FieldAt(int row) const;
    void PutBackField();
    void PutBackRecord();
    void PutBack(const RecordHistory::Fields& fields);

    CAccessDb* m_pDb;
    std::int64_t m_record;
    QStringList m_hidden;
    QList<HistoryEntry> m_entries;
    EntryTable* m_listHistory;
    QPushButton* m_buttonPutBackField;
    QPushButton* m_buttonPutBackRecord;
};
