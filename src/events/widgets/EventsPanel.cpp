/*
 * Builds the events tab: a tree of events grouped under their days, with controls beside it.
 * Refresh() reads the chosen days through the EventBook into m_events, and FillTree() rebuilds the
 * tree from that. Each event line keeps its index into m_events, and every action maps the
 * selected lines back through it. Those indexes hold only until the next read, so Refresh() always
 * refills the tree. Marking writes through the book and reads again; labels and the double-click
 * hand ids on by signal.
 */
#include "events/widgets/EventsPanel.h"

#include "common/core/ProgramInfo.h"
#include "common/widgets/DbMessages.h"
#include "common/widgets/FileChoice.h"
#include "events/core/CalendarFile.h"
#include "events/widgets/CallListPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>

namespace {

enum TreeColumn { COL_EVENT, COL_COUPLE, COL_PHONE, COL_DONE };
constexpr int kIndexRole = Qt::UserRole; // the event's place in the book; none on a day's line

QString DayText(QDate day) {
    // The Chinese locale makes "dddd" print the weekday in Chinese, such as 星期五.
    return QLocale(QLocale::Chinese, QLocale::China).toString(day, "M月d日 dddd");
}

QString DoneText(const std::optional<DoneMark>& done) {
    // No mark gives an empty cell; a mark shows the user's name, then a time such as 5-1 14:30.
    return done ? done->user + " " + done->at.toString("M-d HH:mm") : QString();
}

} // namespace

CEventsPanel::CEventsPanel(CAccessDb* db, QWidget* parent, Clock clock)
    : QWidget(parent), m_pDb(db), m_clock(std::move(clock)), m_book(*db) {
    CreateControls();
    ConnectHandlers();
}

void CEventsPanel::CreateControls() {
    m_comboDays = new QComboBox(this);
    m_comboDays->setObjectName("m_comboDays");
    for (int days : kDayChoices)
        m_comboDays->addItem(QString("%1天").arg(days), days);
    // kDefaultDays is one of kDayChoices, so the list starts at 7 days.
    m_comboDays->setCurrentIndex(m_comboDays->findData(kDefaultDays));
    m_chkShowDone = new QCheckBox("显示已完成", this);
    m_chkShowDone->setObjectName("m_chkShowDone");
    m_chkShowDone->setChecked(true);
    const auto button = [this](const QString& text, const char* name) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        // Not auto-default, so none of these becomes the default button that Enter presses.
        made->setAutoDefault(false);
        return made;
    };
    m_buttonDone = button("标记完成", "m_buttonDone");
    m_buttonUndone = button("取消完成", "m_buttonUndone");
    m_buttonCallList = button("打印通话单", "m_buttonCallList");
    m_buttonLabels = button("打印地址标签", "m_buttonLabels");
    m_buttonCalendar = button("导出日历...", "m_buttonCalendar");
    m_chkContacts = new QCheckBox("含电话和地址", this);
    m_chkContacts->setObjectName("m_chkContacts");
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("m_tree");
    m_tree->setHeaderLabels({"事件", "姓名", "电话", "完成"});
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Widths set once: measuring thousands of lines for each column would cost more than the read.
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(COL_EVENT, 150);
    m_tree->setColumnWidth(COL_COUPLE, 160);
    m_tree->setColumnWidth(COL_PHONE, 130);
    m_tree->setUniformRowHeights(true);

    // The list takes the height of the tab area, the controls stand beside it.
    auto* controls = new QGridLayout;
    controls->addWidget(m_comboDays, 0, 0);
    controls->addWidget(m_chkShowDone, 0, 1);
    controls->addWidget(m_buttonDone, 1, 0);
    controls->addWidget(m_buttonUndone, 1, 1);
    controls->addWidget(m_buttonCallList, 2, 0);
    controls->addWidget(m_buttonLabels, 2, 1);
    controls->addWidget(m_buttonCalendar, 3, 0);
    controls->addWidget(m_chkContacts, 3, 1);
    // The empty row under the controls takes the spare height and keeps them at the top.
    controls->setRowStretch(4, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addLayout(controls);
}

void CEventsPanel::ConnectHandlers() {
    // Changing the span reads again; toggling done events only rebuilds the tree from what was
    // read.
    connect(m_comboDays, &QComboBox::currentIndexChanged, this, &CEventsPanel::Refresh);
    connect(m_chkShowDone, &QCheckBox::toggled, this, &CEventsPanel::FillTree);
    connect(m_buttonDone, &QPushButton::clicked, this, [this] { MarkSelected(true); });
    connect(m_buttonUndone, &QPushButton::clicked, this, [this] { MarkSelected(false); });
    connect(m_buttonCallList, &QPushButton::clicked, this, &CEventsPanel::PrintCallList);
    connect(m_buttonCalendar, &QPushButton::clicked, this, &CEventsPanel::ExportCalendar);
    connect(m_buttonLabels, &QPushButton::clicked, this, [this] {
        QStringList ids;
        // A record with several selected events gets one label: each id is kept once, in list
        // order.
        for (const UpcomingEvent& event : SelectedEvents())
            if (const QString id = QString::number(event.id); !ids.contains(id))
                ids.append(id);
        if (!ids.isEmpty())
            emit LabelsWanted(ids);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Day lines carry no index, so double-clicking them does nothing.
        if (const QVariant index = item->data(COL_EVENT, kIndexRole); index.isValid())
            emit RecordWanted(QString::number(m_events[size_t(index.toInt())].event.id));
    });
}

void CEventsPanel::Refresh() {
    // On a failed read the message is shown and the tree is still rebuilt from whatever m_events
    // then holds.
    if (!m_book.Read(m_clock().date(), m_comboDays->currentData().toInt(), m_events))
        MessageService::Show(this, DbMessages::For({DbError::Kind::Operation, m_book.LastError()}));
    FillTree();
}

// The days' lines are made with their events and go into the tree at once: a tree that takes
// its lines one by one lays itself out again for each.
void CEventsPanel::FillTree() {
    m_tree->clear();
    QList<QTreeWidgetItem*> days;
    for (size_t i = 0; i < m_events.size(); ++i) {
        // Hidden events are skipped before grouping, so a day whose events are all done gets no
        // line.
        if (m_events[i].done && !m_chkShowDone->isChecked())
            continue;
        const QDate date = m_events[i].event.occurrence.date;
        // Only the last day line is compared, so one day's events must follow each other in
        // m_events to share a line. The date kept in the line's data is what it is compared by.
        if (days.isEmpty() || days.last()->data(COL_COUPLE, Qt::UserRole).toDate() != date) {
            days.append(new QTreeWidgetItem({DayText(date)}));
            days.last()->setData(COL_COUPLE, Qt::UserRole, date);
            // Enabled but not selectable, so a day line never joins a selection.
            days.last()->setFlags(Qt::ItemIsEnabled);
        }
        days.last()->addChild(EventItem(m_events[i], int(i)));
    }
    m_tree->addTopLevelItems(days);
    for (QTreeWidgetItem* day : std::as_const(days))
        day->setFirstColumnSpanned(true);
    m_tree->expandAll();
}

QTreeWidgetItem* CEventsPanel::EventItem(const ListedEvent& listed, int index) const {
    const UpcomingEvent& event = listed.event;
    auto* item = new QTreeWidgetItem(
        {event.name, CoupleText(event), event.phone == "-" ? QString() : event.phone, DoneText(listed.done)});
    // Every action finds the event again by this index into m_events.
    item->setData(COL_EVENT, kIndexRole, index);
    if (listed.done)
        for (int c = COL_EVENT; c <= COL_DONE; ++c)
            item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
    return item;
}

QList<int> CEventsPanel::SelectedIndexes() const {
    QList<int> indexes;
    // The iterator walks the tree in its order, so the selection comes back in list order, not
    // click order.
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Selected); *it; ++it)
        if (const QVariant index = (*it)->data(COL_EVENT, kIndexRole); index.isValid())
            indexes.append(index.toInt());
    return indexes;
}

std::vector<UpcomingEvent> CEventsPanel::SelectedEvents() const {
    std::vector<UpcomingEvent> events;
    for (int index : SelectedIndexes())
        events.push_back(m_events[size_t(index)].event);
    return events;
}

// A write that fails has been shown by the connection; the list then shows what is stored.
void CEventsPanel::MarkSelected(bool done) {
    // One mark, with one time, for every event of this action.
    const DoneMark mark{m_user, m_clock()};
    for (const UpcomingEvent& event : SelectedEvents())
        if (!(done ? m_book.MarkDone(event, mark) : m_book.ClearDone(event)))
            break;
    Refresh();
}

void CEventsPanel::PrintCallList() {
    const std::vector<UpcomingEvent> events = SelectedEvents();
    if (!events.empty())
        CallListPrint::Print(this, events);
}

// The calendar covers its own days, whatever the list shows; a file that cannot be written is
// left as it was, and the user is told why.
void CEventsPanel::ExportCalendar() {
    QString path = FileChoice::SaveFileName(this, "iCalendar (*.ics)");
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".ics"; one with another suffix keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".ics";
    std::vector<ListedEvent> listed;
    // A separate read over CalendarFile::kDays into its own list, so m_events and the tree stay as
    // they are.
    if (!m_book.Read(m_clock().date(), CalendarFile::kDays, listed)) {
        MessageService::Show(this, DbMessages::For({DbError::Kind::Operation, m_book.LastError()}));
        return;
    }
    std::vector<UpcomingEvent> events;
    for (const ListedEvent& one : listed)
        events.push_back(one.event);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(CalendarFile::Write(events, m_chkContacts->isChecked(), m_clock())) < 0 || !file.commit())
        MessageService::Inform(this, MessageService::WithReason("日历文件没有写成！", file.errorString()),
                               ProgramInfo::ProgramName());
}
