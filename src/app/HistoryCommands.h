#pragma once

#include <QObject>
#include <QPointer>

class CAccessDb;
class CRecordList;
class CRecordPanel;
class CustomerSearch;
class QWidget;

// The change history and the trash as the main window offers them: their windows, the trash's
// expiry at start-up, and the list, the editor and the search brought up to date after a record
// was put back or brought back.
class HistoryCommands : public QObject {
    Q_OBJECT
  public:
    HistoryCommands(CAccessDb& db, CRecordList* list, CRecordPanel* panel, CustomerSearch* search,
                    QWidget* window);

    // "历史...": the history of the record `id`, or of the selected row's when it is empty.
    void ShowHistory(const QString& id = {});
    // "回收站...".
    void ShowTrash();
    // At start-up: what has been in the trash longer than the days set leaves it for good.
    void ExpireTrash();
    // Columns the user may not see: their changes are left out of the history.
    void SetHiddenColumns(const QStringList& columns) { m_hidden = columns; }

  private:
    void PutBack(const QString& id);
    void BroughtBack(const QString& id);

    CAccessDb& m_db;
    CRecordList* m_list;
    QPointer<CRecordPanel> m_panel;
    CustomerSearch* m_search;
    QWidget* m_window;
    QStringList m_hidden;
};
