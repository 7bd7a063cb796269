#pragma once

#include "events/core/EventBook.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class CAccessDb;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The main window's tab "近期安排": the events of the coming days grouped by day, each with its
// kind, the couple, the phone and whether (by whom, when) it was done. Selected events are
// marked done, printed as a call list or handed on for address labels; a double-click asks for
// the record in the editor.
class CEventsPanel : public QWidget {
    Q_OBJECT
  public:
    // Where the panel learns the time of day (and so today's date).
    using Clock = std::function<QDateTime()>;
    static constexpr int kDayChoices[] = {1, 3, 7, 14, 30};
    static constexpr int kDefaultDays = 7;

    // The connection is the main window's, lent for the panel's life.
    explicit CEventsPanel(CAccessDb* db, QWidget* parent = nullptr,
                          Clock clock = &QDateTime::currentDateTime);

    // The user the done marks are written in the name of.
    void SetUser(const QString& user) { m_user = user; }
    // Reads the events again and lists them.
    void Refresh();
    // The events of the selected lines, in list order.
    std::vector<UpcomingEvent> SelectedEvents() const;
    // The record list is read afresh from the next refresh on (another database was opened).
    void Reconnect() { m_book.Reconnect(); }

  signals:
    void RecordWanted(const QString& id);
    void LabelsWanted(const QStringList& ids);

  private:
    void CreateControls();
    void ConnectHandlers();
    void FillTree();
    QTreeWidgetItem* EventItem(const ListedEvent& listed, int index) const;
    QList<int> SelectedIndexes() const;
    void MarkSelected(bool done);
    void PrintCallList();
    void ExportCalendar();

    CAccessDb* m_pDb;
    Clock m_clock;
    EventBook m_book;
    std::vector<ListedEvent> m_events; // of the days chosen, as last read
    QString m_user;

    QComboBox* m_comboDays = nullptr;
    QCheckBox* m_chkShowDone = nullptr;
    QPushButton* m_buttonDone = nullptr;
    QPushButton* m_buttonUndone = nullptr;
    QPushButton* m_buttonCallList = nullptr;
    QPushButton* m_buttonLabels = nullptr;
    QPushButton* m_buttonCalendar = nullptr;
    QCheckBox* m_chkContacts = nullptr;
    QTreeWidget* m_tree = nullptr;
};
