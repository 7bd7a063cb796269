#pragma once

#include <QList>
#include <QTableView>

class RecordListModel;

// The record list of the main window: one row per customer record in view, sixteen columns in
// a fixed order, the hidden key 编号 in column COL_ID. It gives the rest of the program the list
// operations it works with; a row's identity is the text of that column. The address column
// widens to fill the list's width.
class CRecordList : public QTableView {
    Q_OBJECT
  public:
    explicit CRecordList(QWidget* parent = nullptr);

    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    // A new row at index 0 with the texts of columns 0 to 15; `marks` as the model takes them.
    void InsertTopItem(const QStringList& texts, quint16 marks = 0);
    void DeleteItem(int row);
    // Removes every row and the sort arrow with them.
    void DeleteAllItems();
    // The header's arrow on the column the rows are sorted by; -1 shows none.
    void ShowSortArrow(int column, bool ascending);
    int SortArrowColumn() const;

    QList<int> SelectedRows() const; // in index order
    int GetSelectedCount() const;
    int GetSelectionMark() const;
    void SetSelectionMark(int row);
    // Row `row` alone selected and focused.
    void SelectOnly(int row);
    // The height that shows the column captions and `rows` rows.
    int HeightForRows(int rows) const;
    // The row whose 编号 is `id`; -1 when no row has it.
    int FindRow(const QString& id) const;

    // The selection named by the records' 编号 rather than by positions, so it can be put back on
    // the same records after their rows moved.
    struct KeptSelection {
        QStringList ids;
        QString markId;
    };
    KeptSelection KeepSelection() const;
    void RestoreSelection(const KeptSelection& kept);

    RecordListModel* Model() const { return m_model; }

  signals:
    void LeftClicked();
    void RightClicked(const QPoint& globalPos);
    void KeyPressed(int key);
    void HeaderClicked(int column);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void FitAddressColumn();

    RecordListModel* m_model;
};
