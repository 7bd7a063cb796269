#pragma once

#include "records/TextRowStore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <deque>

// The customer records in view: rows of sixteen texts. The texts of all rows live in one block of
// UTF-8 (TextRowStore), so a list of 100,000 records costs little beyond its texts; a row is its
// number there and its marks, so rows go in at the top and change places without copying texts.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 16;

    explicit RecordListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    // All sixteen texts of a row at once, its marks kept.
    void SetRowTexts(int row, const QStringList& texts);
    // `marks`: bit c set shows column c marked (a search found its words there).
    void InsertTop(const QStringList& texts, quint16 marks = 0);
    quint16 Marks(int row) const;
    void RemoveRow(int row);
    // Removes these rows (in any order), a run of neighbouring rows at a time.
    void RemoveRows(QList<int> rows);
    void Clear();
    // Swaps two rows without telling the views, so that many exchanges cost one RowsChanged.
    void ExchangeRows(int a, int b);
    // Tells the views once about many rows changed in place.
    void RowsChanged(int first, int last);

    // While a batch runs, inserted rows are announced to the views once, when it ends.
    void BeginBatch();
    void EndBatch();

    // Notes on records by their 编号 (another desk has one open): a note is its row's tooltip,
    // `icon` shows before the row's first text. Replaces the notes before.
    void SetNotes(const QHash<QString, QString>& notes, const QIcon& icon);

    size_t MemoryBytes() const;

  private:
    struct Row {
        TextRowStore::RowId texts;
        quint16 marks;
    };
    void RemoveStored(int first, int last);

    TextRowStore m_texts{kColumns};
    std::deque<Row> m_rows;
    int m_batchDepth = 0;
    QHash<QString, QString> m_notes;
    QIcon m_noteIcon;
};
