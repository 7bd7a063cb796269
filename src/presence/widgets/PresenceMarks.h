#pragma once

#include "presence/core/DeskPresence.h"

#include <QObject>
#include <QPointer>

class CRecordList;
class CRecordPanel;

// Shows on the main window which records the other desks on a server have open in their
// editors: an icon and "张三正在编辑" as the tooltip of the record's list row, and the same above
// the editor while it shows the record. The record this desk's editor shows is what the others
// learn of it. Nothing of this runs on a file.
class PresenceMarks : public QObject {
    Q_OBJECT
  public:
    PresenceMarks(CRecordList* list, CRecordPanel* panel, QObject* parent,
                  int pollMs = DeskPresence::kPollMs);

    // For the program user `user` on the server `source` names.
    void Start(const DataSource& source, const QString& user);
    void Stop();

    DeskPresence& Presence() { return m_presence; }
    // "张三、李四正在编辑".
    static QString Note(const QStringList& names);

  private:
    void Shown(const QString& id);
    void ShowEditors();

    QPointer<CRecordList> m_list;   // gone once the window closes
    QPointer<CRecordPanel> m_panel; // likewise
    DeskPresence m_presence;
};
