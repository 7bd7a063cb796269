#pragma once

#include <QObject>
#include <QPointer>

class AutoBackup;
class CAccessDb;
class CRecordList;
class CRecordPanel;
class CustomerSearch;
class DuplicateNote;
class QWidget;

// Records that may be the same couple, as the main window offers them: the note over the editor
// and its link, and "合并..." of two selected rows (after a restore point "合并前"), with the list,
// the editor and the search brought up to date.
class DuplicateCommands : public QObject {
    Q_OBJECT
  public:
    DuplicateCommands(CAccessDb& db, CRecordList* list, CRecordPanel* panel, CustomerSearch* search,
                      AutoBackup* backups, QWidget* window);

    // "合并...": the two selected rows' records made one.
    void Merge();
    // The record `id` selected in the list (put at its top when it is not listed) and shown.
    void ShowRecord(const QString& id);

    DuplicateNote* Note() const { return m_note; }

  private:
    CAccessDb& m_db;
    CRecordList* m_list;
    QPointer<CRecordPanel> m_panel;
    CustomerSearch* m_search;
    AutoBackup* m_backups;
    QWidget* m_window;
    DuplicateNote* m_note;
};
