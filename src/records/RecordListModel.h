#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>

// The customer records in view: rows of sixteen texts. Each row keeps its texts in one block of
// UTF-16, so a list of 100,000 records costs little beyond its texts, texts go in and out without
// conversion, and rows go in at the top and change places without copying texts.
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

    size_t MemoryBytes() const;

  private:
    // The block starts with the end of each column's text, counted in UTF-16 units from the
    // first text: one unit each where the row's texts fit (all but the rarest rows), two each
    // in a wide row. So a row costs 16 bytes beside its block.
    struct Row {
        std::unique_ptr<char16_t[]> block;
        quint16 marks = 0;
        bool wide = false;
    };
    static Row MakeRow(const QStringList& texts, quint16 marks = 0);
    // Where column `column`'s text ends (column -1: where the first begins).
    static std::uint32_t End(const Row& row, int column);
    static const char16_t* Texts(const Row& row);

    std::deque<Row> m_rows;
    int m_batchDepth = 0;
};
