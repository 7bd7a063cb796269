#pragma once

#include "common/widgets/DialogUnits.h"
#include "records/RecordMerge.h"
#include "records/StoredForms.h"
#include "records/UnsavedChange.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <array>
#include <optional>

class CAccessDb;
struct NameTable;
class CRecordList;
class PlainTextLimiter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The record editor on the main window's first tab. It shows the record of the single selected
// list row, mirrors every keystroke into that row at once and writes the record to table 列表
// when a field is left or an entry is chosen; it also adds new records. The list row is the
// record in memory: the panel keeps no copy of its own.
class CRecordPanel : public QWidget {
    Q_OBJECT
  public:
    // The list and the connection are the main window's, lent for the panel's life.
    CRecordPanel(CRecordList* list, CAccessDb* db, QWidget* parent = nullptr);

    // Fills the fields from the list row at the selection mark when exactly one row is selected;
    // otherwise disables the fields and leaves their texts.
    void ShowSelectedRecord();
    // After the list's rows were replaced: shows the record of the single selected row, or empties
    // the fields when there is none, so that no record the list no longer shows stays on show;
    // the fields are disabled either way. A change not yet written stays on show.
    void FollowList();
    // Enables or disables the 24 data controls; the check box and the button stay as they are.
    void EnableFields(bool enable);
    // Loads the receptionist and package choices from the database.
    void FillCombos();
    // Takes a field off the editor for a user who may not see it; its value is kept as read.
    void HideField(CustomerTable::ListColumn column);
    // 1 when the connection is open or could be opened.
    int EnsureConnection();
    // Adds a new record to 列表, puts it at the top of the list, selects it and opens it for typing.
    void InsertRecord();
    // Writes the record on show to 列表 when it has changes not yet written. Where other desks
    // share the data and one of them stored the record since the editor read it, the two
    // changes are merged field by field; only for fields both changed differently does the user
    // choose (CConflictDlg) before anything is written. A line above the fields names the fields
    // another desk changed. A record another desk deleted meanwhile may be kept as a new one.
    void SaveRecord();
    // SaveRecord when nobody is there to answer (the program ends by a signal): no message
    // waits, and a change that needs the user's decision stays unsaved.
    void SaveUnattended();
    // The change of the record on show not yet written, when there is one; the editor forgets
    // it, so no later leave of a field tries to write it again.
    std::optional<UnsavedChange> TakeUnsaved();
    // Writes a change kept from an earlier run as a save of the editor does, merged with what
    // other desks stored since; true when it is settled (written, or decided by the user).
    bool StoreUnsaved(const UnsavedChange& change);
    // When the editor shows one of these records and has no unsaved change, it shows the record
    // as its list row holds it now (other desks changed it) and reads its version again.
    void ReloadRecord(const QStringList& ids);
    // When the editor shows one of these records (another desk deleted them), its fields are
    // disabled: nothing is left to edit. A change typed into it may be kept as a new record.
    void RecordsGone(const QStringList& ids);
    // The 编号 of the record the fields show.
    QString RecordOnShow() const;
    // A note above the fields on who else has the record on show open; empty hides it.
    void ShowEditorsNote(const QString& note);

    // 1 while the record on show has changes not yet written to 列表.
    int Dirty() const { return m_dirty; }

    // The size that shows every control whole.
    QSize minimumSizeHint() const override;

  signals:
    // A record was written to 列表 (a save or an insert), found gone when it was to be saved, or
    // found changed by another desk.
    void RecordStored(const QString& id);
    // A key typed into the field of list column `column` of the record `id` shows in its row.
    void FieldTyped(const QString& id, int column);
    // "历史..." was clicked while the editor showed the record `id`.
    void HistoryRequested(const QString& id);
    // The fields show the record `id` now (empty: none).
    void RecordShown(const QString& id);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls of one field: its edit or list, a date's three edits, or a multi-line edit.
    struct FieldControls {
        QList<QLineEdit*> edits;
        QComboBox* combo = nullptr;
        QPlainTextEdit* text = nullptr;
        PlainTextLimiter* limiter = nullptr;
    };

    void CreateControls();
    void AddField(const CustomerFields::Field& field);
    void AddDateParts(const CustomerFields::Field& field, const QString& name,
                      const std::array<QRect, 3>& parts);
    void AddMultiLine(const CustomerFields::Field& field, const QString& name, QRect place);
    void ConnectHandlers();
    enum class EditKind { Text, Digits, DatePart };
    QLineEdit* AddEdit(const QString& name, int maxBytes, EditKind kind, QRect place);
    QComboBox* AddCombo(const QString& name, QRect place);
    void AddStatic(const QString& name, const QString& text, QRect place, Qt::Alignment alignment);
    void Place(QWidget* widget, QRect place) const;

    int MarkDirty();
    void WriteTypedCell(int column, const QString& text);
    void OnChoice(QComboBox* combo, int column);
    void SelectEntry(QComboBox* combo, const QString& text, bool insertMissing);
    int LoadChoices(QComboBox* combo, const NameTable& table);
    int RowOnShow() const;
    // Fills the fields from list row `row`.
    void ShowRow(int row);
    void ShowField(const CustomerFields::Field& field, const QString& cell);
    StoredForms::FieldTexts FieldTexts(const CustomerFields::Field& field) const;
    // Empties the fields: no record is on show.
    void ClearFields();
    // Where other desks share the data: reads the stored record of list row `row` and its
    // version; a row that no longer shows what is stored takes the stored texts.
    void TakeStoredRecord(int row);
    // Writes `values` to the record `id` against the version and base the editor read; true
    // when the change is settled.
    bool Store(const QString& id, QStringList values);
    // The stored values of the current row of the result set.
    bool ReadStoredValues(QStringList& values);
    enum class Resolution { Write, Taken, Failed };
    // Another desk stored the record (`stored`) since the editor read it: `values` is merged with
    // it, the user choosing in fields both changed; `values` then holds the merge. Taken when
    // nothing is left to write. Adds to `theirs` the fields the other desk changed.
    Resolution ResolveConflict(const QStringList& stored, QStringList& values, QList<int>& theirs);
    QStringList FieldCaptions() const;
    void TellOtherDesksFields(const QList<int>& fields);
    // The record `id` is gone: on a file it is not written, silently; where other desks share the
    // data the user may keep `values` as a new record. True when settled.
    bool RecordGone(const QString& id, const QStringList& values);
    bool KeepGoneRecord(const QString& id, const QStringList& values);
    // Adds a record with these columns, puts it at the top of the list and opens it for typing.
    bool AddRecord(const QStringList& names, const QStringList& values);
    // Of the stored columns and their values, those of fields on show: a hidden field's value was
    // never shown, so it is never written over the stored one.
    std::pair<QStringList, QStringList> ShownColumns(const QStringList& values) const;
    // The list row and the fields show the current row of the result set.
    void ShowStoredRow();
    StoredForms::RecordTexts ControlTexts() const;
    bool ReadFirstText(const QString& statement, const QString& field, QString& text);

    CRecordList* m_pList;
    CAccessDb* m_pDb;
    int m_dirty = 0;
    // The version of the record on show as the editor read it (0 where the engine keeps none).
    qint64 m_version = 0;
    // The record on show as the editor read it: the base of a merge with other desks' changes.
    RecordBase m_base;
    int m_loading = 0;
    bool m_saving = false;
    bool m_unattended = false;
    DialogUnits m_units;

    std::array<FieldControls, CustomerTable::COLUMN_COUNT> m_fields;
    QSet<QString> m_hiddenColumns;       // the stored columns of hidden fields
    QLineEdit* m_editRecordId = nullptr; // the 编号 of the record on show
    QCheckBox* m_checkAllowEdit = nullptr;
    QPushButton* m_buttonInsert = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QLabel* m_labelOtherDesks = nullptr; // the fields other desks changed while this desk typed
    QLabel* m_labelEditors = nullptr;    // who else has the record open

    QList<QWidget*> m_dataControls; // the 24 controls EnableFields switches
};
