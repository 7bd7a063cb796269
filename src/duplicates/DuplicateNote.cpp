/*
 * A label beside the record editor that shows a possible duplicate of the record being typed. Each
 * typed field calls Look, which acts only on the groom, bride and phone columns. Look reads those
 * three texts from the record's list row and passes them to Duplicates::Find. A hit becomes a
 * rich-text link whose href is the other record's id, and following it emits ShowRecord. The note
 * is cleared when nothing is found and when the list's current row changes.
 */
#include "duplicates/DuplicateNote.h"

#include "db/core/CustomerTable.h"
#include "duplicates/DuplicateFinder.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "search/CustomerSearch.h"

#include <QItemSelectionModel>

using namespace CustomerTable;

DuplicateNote::DuplicateNote(CRecordPanel* panel, CRecordList* list, const CustomerSearch* search)
    : m_list(list), m_search(search) {
    setObjectName("m_labelDuplicate");
    setTextFormat(Qt::RichText);
    setStyleSheet("color: #806000");
    // Room for a usual note from the start, so that what stands beside it never moves.
    setMinimumWidth(fontMetrics().horizontalAdvance("可能与 No.000000 欧阳某某某/欧阳某某某 重复"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(panel, &CRecordPanel::FieldTyped, this, &DuplicateNote::Look);
    connect(this, &QLabel::linkActivated, this, &DuplicateNote::ShowRecord);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &QLabel::clear);
}

void DuplicateNote::Look(const QString& id, int column) {
    if (column != COL_GROOM && column != COL_BRIDE && column != COL_PHONE)
        return;
    const int row = m_list->FindRow(id);
    // While the index is not ready, or the record has no row, the note keeps whatever it showed
    // before.
    if (row < 0 || !m_search->Ready())
        return;
    const std::optional<PossibleDuplicate> found =
        Duplicates::Find(m_search->Index(), id, m_list->GetItemText(row, COL_GROOM),
                         m_list->GetItemText(row, COL_BRIDE), m_list->GetItemText(row, COL_PHONE));
    if (!found) {
        clear();
        return;
    }
    // Names are typed by users: escaped, they stay text.
    const QString link = QString("No.%1 %2/%3").arg(found->id, found->groom, found->bride).toHtmlEscaped();
    // The href holds only the id, and linkActivated passes it straight to ShowRecord.
    setText(QString("可能与 <a href=\"%1\">%2</a> 重复").arg(found->id.toHtmlEscaped(), link));
    setToolTip(Duplicates::NoteText(*found));
}
