#pragma once

#include "records/RecordList.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class CustomerSearch;
class QLabel;
class QLineEdit;
struct SearchResult;

// The main window's search box. A short pause after the last key, the record list shows the
// records that hold every word typed (the best first, the fields that matched marked) with a
// note of how many were found; Esc or an empty box gives the list back as it was before,
// brought up to date with what was written meanwhile.
class CSearchBox : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPauseMs = 150;

    // The list and the search are the main window's, lent for the box's life.
    CSearchBox(CRecordList* list, CustomerSearch* search, QWidget* parent = nullptr);

    // The list shows the results of a search.
    bool Searching() const { return m_searching; }

  signals:
    // The list's rows are about to be replaced: a change typed into the editor is written first.
    void ListAboutToChange();
    // The list's rows were replaced: the search's rows with none selected, or the rows before
    // the search with their selection again.
    void ListReplaced();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply();
    void ShowResults(const SearchResult& result);
    void EndSearch();
    void Forget();
    void NoteInsertedRows(int first, int last);
    template <typename Fill> void ReplaceRows(const Fill& fill);

    CRecordList* m_pList;
    CustomerSearch* m_pSearch;
    QLineEdit* m_editSearch;
    QLabel* m_labelNote;
    QTimer m_pause;
    bool m_searching = false;
    bool m_waiting = false;
    bool m_filling = false;
    // The list before the search: its records and selection, and records added during it.
    QStringList m_savedIds;
    CRecordList::KeptSelection m_savedSelection;
    QStringList m_insertedIds;
};
