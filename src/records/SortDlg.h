#pragma once

#include "common/widgets/ProgressDlg.h"

#include <vector>

class CRecordList;

// Sorts the record list in place by the texts of one column (CompareCellTexts), settling ten
// row positions per tick. The final order is worked out once, at the first tick, with a stable
// sort, so rows that compare equal keep their order; each tick then brings the rows that belong
// at the next positions there by exchanging rows. Selection and focus stay with the positions.
class CSortDlg final : public CProgressDlg {
    Q_OBJECT

  public:
    static constexpr int kStartDelayMs = 300;
    // Every column moves with its row.
    static constexpr int m_columnCount = 16;

    // ascending: 0 descending, otherwise ascending. startDelayMs lets the window paint first; only a
    // measurement of the sort itself has reason to shorten it.
    CSortDlg(int column, int ascending, CRecordList* list, QWidget* parent = nullptr,
             int startDelayMs = kStartDelayMs);
    ~CSortDlg() override;

    const int m_column;
    const int m_ascending;

  protected:
    void showEvent(QShowEvent* event) override;
    bool DoStep(int n) override;

  private:
    void PlanOrder();
    // Brings the row that belongs at `position` there; the rows it touched widen [lo, hi].
    void SettlePosition(int position, int& lo, int& hi);

    CRecordList* m_pList;
    // Rows are named by their position when the sort began.
    std::vector<int> m_order;   // the row that belongs at each position
    std::vector<int> m_rowAt;   // the row now at each position
    std::vector<int> m_placeOf; // the position each row is now at
};
