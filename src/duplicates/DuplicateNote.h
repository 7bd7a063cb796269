#pragma once

#include <QLabel>
#include <QPointer>

class CRecordList;
class CRecordPanel;
class CustomerSearch;

// A quiet note while a couple's names or phone number are typed in the editor: when another
// record has the same phone number or both names, "可能与 No.123 张三/李四 重复", its number a
// link that shows that record. It goes when the editor shows another record. The window places
// it where it always shows.
class DuplicateNote : public QLabel {
    Q_OBJECT
  public:
    DuplicateNote(CRecordPanel* panel, CRecordList* list, const CustomerSearch* search);

  signals:
    // The link was followed: the list should show the record `id`.
    void ShowRecord(const QString& id);

  private:
    void Look(const QString& id, int column);

    CRecordList* m_list;
    const CustomerSearch* m_search;
};
