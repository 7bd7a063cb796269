/*
 * Links a record list and a record panel to DeskPresence: the record the panel shows becomes the
 * record this desk announces, and each change in the other desks' editors becomes notes on list
 * rows and above the panel. Both widgets are held by QPointer, so updates are skipped once either
 * is gone.
 */
#include "presence/widgets/PresenceMarks.h"

#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/RecordPanel.h"

#include <QApplication>
#include <QStyle>

PresenceMarks::PresenceMarks(CRecordList* list, CRecordPanel* panel, QObject* parent, int pollMs)
    : QObject(parent), m_list(list), m_panel(panel), m_presence(this, pollMs) {
    connect(panel, &CRecordPanel::RecordShown, this, &PresenceMarks::Shown);
    connect(&m_presence, &DeskPresence::EditorsChanged, this, &PresenceMarks::ShowEditors);
}

void PresenceMarks::Start(const DataSource& source, const QString& user) {
    if (!m_presence.Start(source, user) || !m_panel)
        return;
    // Announces the record open at start; toLongLong gives 0 for an empty or non-numeric id, which
    // DeskPresence treats as none.
    m_presence.Show(m_panel->RecordOnShow().toLongLong());
}

void PresenceMarks::Stop() {
    m_presence.Stop();
}

QString PresenceMarks::Note(const QStringList& names) {
    return names.join("、") + "正在编辑";
}

void PresenceMarks::Shown(const QString& id) {
    m_presence.Show(id.toLongLong());
    ShowEditors();
}

void PresenceMarks::ShowEditors() {
    if (!m_list || !m_panel)
        return;
    QHash<QString, QString> notes;
    const QHash<std::int64_t, QStringList>& editors = m_presence.Editors();
    for (auto editor = editors.cbegin(); editor != editors.cend(); ++editor)
        notes.insert(QString::number(editor.key()), Note(editor.value()));
    m_list->Model()->SetNotes(notes, QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView));
    m_panel->ShowEditorsNote(notes.value(m_panel->RecordOnShow()));
}
