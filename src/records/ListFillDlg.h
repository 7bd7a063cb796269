#pragma once

#include "common/widgets/ProgressDlg.h"

class CAccessDb;
class CRecordList;

// Moves customer records between table 列表 and the record list in short timer ticks: fill
// copies every row of the connection's open result set into the list (each at the top, so the
// list shows the result set reversed); delete removes the selected rows from the database, main
// and mirror, and from the list, lowest row first.
class CListFillDlg : public CProgressDlg {
    Q_OBJECT
  public:
    enum Mode { LISTFILL_FILL = 0, LISTFILL_DELETE = 1 };

    static constexpr int kStartDelayMs = 300;

    CListFillDlg(int mode, CAccessDb* db, CRecordList* list, QWidget* parent = nullptr,
                 int startDelayMs = kStartDelayMs);
    ~CListFillDlg() override;

  protected:
    bool DoStep(int n) override;

  private:
    bool FillRow();
    bool DeleteFirstSelectedRow();

    CAccessDb* m_pDb;
    CRecordList* m_pList;
    int m_mode;
    QStringList m_rowTexts; // the row being filled
};
