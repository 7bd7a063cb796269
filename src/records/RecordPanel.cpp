#include "records/RecordPanel.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/widgets/LimitedTextValidator.h"
#include "common/core/MessageService.h"
#include "common/widgets/PanelKeys.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/CustomerFields.h"
#include "db/core/SettingsTables.h"
#include "records/ChoiceCombo.h"
#include "records/ConflictDlg.h"
#include "records/DatePartEdit.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/RecordListSync.h"
#include "records/StoredForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace CustomerTable;

namespace {

const QString kIdQuery = "SELECT * FROM 列表 WHERE 编号 = ?";
const QString kGoneQuestion = "您正在修改的记录已被其他电脑删除。\r\n是否把您输入的内容保存为一条新记录?";
// Template size in dialog units.
constexpr int kTemplateWidth = 439;
constexpr int kTemplateHeight = 92;
// A drop-down list's template height is that of its opened list; closed it is as high as an edit.
constexpr int kComboHeight = 12;
// The main window's panel area and the lowest edge of the panel's controls, in dialog units.
constexpr int kPanelHeight = 122;
constexpr int kLowestEdge = 77;
constexpr double kMinUnitX = 2.3;

// The parts of each date (year, month, day) in dialog units; the birthday's year is never shown.
using DateParts = std::array<QRect, 3>;
constexpr DateParts kWeddingParts{QRect(140, 9, 18, 12), QRect(165, 9, 11, 12), QRect(184, 9, 11, 12)};
constexpr DateParts kShootParts{QRect(140, 26, 18, 12), QRect(165, 26, 11, 12), QRect(184, 26, 11, 12)};
constexpr DateParts kBirthParts{QRect(146, 59, 18, 12), QRect(166, 59, 11, 12), QRect(185, 59, 11, 12)};
constexpr DateParts kApptParts{QRect(332, 42, 18, 12), QRect(357, 42, 11, 12), QRect(376, 42, 11, 12)};

// The room between two boxes of a row, where the "-" between two date parts stands centred.
constexpr QRect Gap(QRect left, QRect right) {
    return QRect(left.x() + left.width(), left.y(), right.x() - left.x() - left.width(), left.height());
}

constexpr Qt::Alignment kLabel = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kDash = Qt::AlignCenter;

// Where a field's controls stand in the editor, in dialog units, and their names: the label
// before them (or the frame around a multi-line edit) and the control, or a date's three parts.
// The control is m_edit<name> or m_combo<name>; a date's parts are m_edit<name>Year, ...Month
// and ...Day, with the dashes m_dash<name>Month and m_dash<name>Day between them.
struct FieldPlace {
    const char* name;
    const char* label; // null: the field has none
    QRect labelPlace;
    DateParts parts; // a single control in the first
};

// In list order, as the fields.
const std::array<FieldPlace, COLUMN_COUNT> kPlaces = {{
    {"GroomName", "m_labelGroomName", {9, 9, 35, 8}, {QRect(51, 8, 48, 12)}},
    {"BrideName", "m_labelBrideName", {9, 28, 35, 8}, {QRect(51, 26, 48, 12)}},
    {"Phone", "m_labelPhone", {9, 45, 35, 8}, {QRect(51, 43, 48, 12)}},
    {"Address", "m_labelAddress", {9, 60, 35, 8}, {QRect(51, 59, 90, 12)}},
    {"Wedding", "m_labelWeddingDate", {101, 11, 35, 8}, kWeddingParts},
    {"Shoot", "m_labelShootDate", {101, 28, 35, 8}, kShootParts},
    {"Receptionist", "m_labelReceptionist", {101, 43, 35, 8}, {QRect(140, 42, 56, kComboHeight)}},
    {"Birth", "m_labelBirthday", {142, 61, 21, 8}, kBirthParts},
    {"PackagePrice", "m_labelPackagePrice", {199, 12, 35, 8}, {QRect(237, 10, 44, 12)}},
    {"Package", "m_labelPackage", {200, 28, 35, 8}, {QRect(237, 26, 44, kComboHeight)}},
    {"PackageContent", "m_groupPackageContent", {201, 38, 80, 38}, {QRect(203, 48, 76, 26)}},
    {"RecordId", nullptr, {}, {QRect(253, 77, 36, 14)}},
    // The labels of this column end four units before their controls and stand level with them.
    {"TotalSpending", "m_labelTotalSpending", {283, 12, 57, 8}, {QRect(344, 11, 43, 12)}},
    {"Vip", "m_labelVip", {283, 28, 45, 8}, {QRect(332, 26, 55, kComboHeight)}},
    {"Appt", "m_labelApptDate", {283, 44, 45, 8}, kApptParts},
    {"Satisfaction", "m_labelSatisfaction", {283, 60, 45, 8}, {QRect(332, 58, 55, kComboHeight)}},
}};

const char* const kPartNames[3] = {"Year", "Month", "Day"};
// What a screen reader adds to a date part's name.
const char* const kPartSuffixes[3] = {"（年）", "（月）", "（日）"};

} // namespace

CRecordPanel::CRecordPanel(CRecordList* list, CAccessDb* db, QWidget* parent)
    : QWidget(parent), m_pList(list), m_pDb(db) {
    // Enter and Esc do nothing inside the panel (the multi-line edit takes Enter itself).
    new PanelKeys(this);
    // Dialog units of the panel's font. The rows are kept within the 122 pixels the main window gives its
    // panels (the lowest control ends 76 units down).
    const DialogUnits fontUnits = DialogUnits::Of(font());
    // Across, a little wider than the font alone asks, so four digits fit the year edits.
    m_units = {std::max(fontUnits.x, kMinUnitX), std::min(fontUnits.y, kPanelHeight / double(kLowestEdge))};
    resize(m_units.ToPixels({0, 0, kTemplateWidth, kTemplateHeight}).size());
    CreateControls();
    ConnectHandlers();
    FillCombos();
}

QSize CRecordPanel::minimumSizeHint() const {
    const QRect controls = childrenRect();
    return {controls.right() + 1, controls.bottom() + 1};
}

void CRecordPanel::Place(QWidget* widget, QRect place) const {
    widget->setGeometry(m_units.ToPixels(place));
}

QLineEdit* CRecordPanel::AddEdit(const QString& name, int maxBytes, EditKind kind, QRect place) {
    auto* edit = kind == EditKind::DatePart ? new DatePartEdit(this) : new QLineEdit(this);
    edit->setObjectName(name);
    // An on-screen keyboard offers digits for fields that take nothing else.
    if (kind != EditKind::Text)
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    if (maxBytes > 0)
        new LimitedTextValidator(maxBytes,
                                 kind == EditKind::Text ? CharFilter::SingleLine : CharFilter::Digits, edit);
    Place(edit, place);
    m_dataControls.append(edit);
    return edit;
}

QComboBox* CRecordPanel::AddCombo(const QString& name, QRect place) {
    auto* combo = new ChoiceCombo(this);
    combo->setObjectName(name);
    combo->setEditable(false);
    Place(combo, place);
    m_dataControls.append(combo);
    return combo;
}

void CRecordPanel::AddStatic(const QString& name, const QString& text, QRect place, Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(alignment);
    Place(label, place);
}

// The fields in list order, which is also the tab order; then the check box and the button.
void CRecordPanel::CreateControls() {
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        AddField(field);
    m_editRecordId = m_fields[COL_ID].edits.first();

    m_checkAllowEdit = new QCheckBox("允许修改", this);
    m_checkAllowEdit->setObjectName("m_checkAllowEdit");
    Place(m_checkAllowEdit, {390, 11, 43, 11});
    m_buttonInsert = new QPushButton("插入记录", this);
    m_buttonInsert->setObjectName("m_buttonInsert");
    // In a dialog a button is auto-default: it would catch Enter when it has the focus, or as the
    // dialog's default anywhere in it. Enter does nothing in the panel and in the main window.
    m_buttonInsert->setAutoDefault(false);
    Place(m_buttonInsert, {391, 46, 40, 26});
    m_buttonHistory = new QPushButton("历史...", this);
    m_buttonHistory->setObjectName("m_buttonHistory");
    m_buttonHistory->setAutoDefault(false);
    // As high as an edit: the looks' padding would hide its text.
    m_buttonHistory->setStyleSheet("padding: 0px 4px;");
    // Between "允许修改" and this button stays the room of a check box as high as it.
    Place(m_buttonHistory, {391, 33, 40, 12});
    // In the free strip above the first row of fields.
    m_labelOtherDesks = new QLabel(this);
    m_labelOtherDesks->setObjectName("m_labelOtherDesks");
    m_labelOtherDesks->setStyleSheet("color: #b03000");
    Place(m_labelOtherDesks, {9, 0, 378, 8});
    m_labelOtherDesks->hide();
    // The strip's right end, over the last column of fields.
    m_labelEditors = new QLabel(this);
    m_labelEditors->setObjectName("m_labelEditors");
    m_labelEditors->setStyleSheet("color: #0050a0");
    m_labelEditors->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(m_labelEditors, {290, 0, 97, 8});
    m_labelEditors->hide();
}

// The label before the field's controls, then the controls. A screen reader names each control
// by the field's caption (a date's part by its place in the date).
void CRecordPanel::HideField(CustomerTable::ListColumn column) {
    m_hiddenColumns.insert(ColumnName(column));
    const FieldControls& controls = m_fields[column];
    QList<QWidget*> widgets(controls.edits.begin(), controls.edits.end());
    widgets << controls.combo << controls.text;
    if (const char* label = kPlaces[column].label)
        widgets << findChild<QWidget*>(label);
    for (QWidget* widget : widgets)
        if (widget)
            widget->hide();
}

void CRecordPanel::AddField(const CustomerFields::Field& field) {
    const FieldPlace& place = kPlaces[field.column];
    using CustomerFields::Editor;
    const QString caption = CustomerFields::Caption(field.column);
    const QString name = QString::fromUtf8(place.name);
    FieldControls& controls = m_fields[field.column];
    if (field.editor == Editor::MultiLine) {
        auto* frame = new QGroupBox(caption, this);
        frame->setObjectName(place.label);
        Place(frame, place.labelPlace);
    } else if (place.label) {
        AddStatic(place.label, caption + ':', place.labelPlace, kLabel);
    }
    switch (field.editor) {
    case Editor::Hidden:
        controls.edits = {AddEdit("m_edit" + name, field.typingLimit, EditKind::Text, place.parts[0])};
        controls.edits.first()->hide();
        return;
    case Editor::Line:
    case Editor::PhoneLine:
    case Editor::DigitsLine:
        controls.edits = {AddEdit("m_edit" + name, field.typingLimit,
                                  field.editor == Editor::DigitsLine ? EditKind::Digits : EditKind::Text,
                                  place.parts[0])};
        if (field.editor == Editor::PhoneLine)
            controls.edits.first()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    case Editor::DateParts:
    case Editor::MonthDayParts:
        AddDateParts(field, name, place.parts);
        break;
    case Editor::List:
        controls.combo = AddCombo("m_combo" + name, place.parts[0]);
        for (const char* entry : field.fixedChoices)
            controls.combo->addItem(QString::fromUtf8(entry));
        controls.combo->setCurrentIndex(-1);
        break;
    case Editor::MultiLine:
        AddMultiLine(field, name, place.parts[0]);
        break;
    }
    for (int part = 0; part < controls.edits.size(); ++part)
        controls.edits[part]->setAccessibleName(
            caption + (controls.edits.size() > 1 ? QString::fromUtf8(kPartSuffixes[part]) : QString()));
    if (controls.combo)
        controls.combo->setAccessibleName(caption);
    if (controls.text)
        controls.text->setAccessibleName(caption);
}

// Year, month and day, with a "-" centred between two shown parts; a birthday's year is never
// shown.
void CRecordPanel::AddDateParts(const CustomerFields::Field& field, const QString& name,
                                const DateParts& parts) {
    const bool yearShown = field.editor == CustomerFields::Editor::DateParts;
    for (int part = 1; part < 3; ++part)
        if (part > 1 || yearShown)
            AddStatic("m_dash" + name + kPartNames[part], "-",
                      Gap(parts[size_t(part - 1)], parts[size_t(part)]), kDash);
    FieldControls& controls = m_fields[field.column];
    for (int part = 0; part < 3; ++part)
        controls.edits.append(AddEdit("m_edit" + name + kPartNames[part], part == 0 ? field.typingLimit : 2,
                                      EditKind::DatePart, parts[size_t(part)]));
    if (!yearShown)
        controls.edits.first()->hide();
}

void CRecordPanel::AddMultiLine(const CustomerFields::Field& field, const QString& name, QRect place) {
    FieldControls& controls = m_fields[field.column];
    controls.text = new QPlainTextEdit(this);
    controls.text->setObjectName("m_edit" + name);
    controls.text->setTabChangesFocus(true);
    controls.text->setLineWrapMode(QPlainTextEdit::NoWrap);
    controls.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controls.limiter = new PlainTextLimiter(field.typingLimit, controls.text);
    Place(controls.text, place);
    m_dataControls.append(controls.text);
}

void CRecordPanel::ConnectHandlers() {
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        const FieldControls& controls = m_fields[field.column];
        const auto typed = [this, &field] {
            WriteTypedCell(field.column, StoredForms::ListText(field, FieldTexts(field)));
        };
        // The hidden 编号 edit is never typed into.
        if (field.editor != CustomerFields::Editor::Hidden)
            for (QLineEdit* edit : controls.edits)
                connect(edit, &QLineEdit::textChanged, this, typed);
        if (controls.limiter)
            connect(controls.limiter, &PlainTextLimiter::TextChanged, this, typed);
        // Only a pick by the user counts as a choice; selecting an entry by program raises nothing.
        if (QComboBox* combo = controls.combo)
            connect(combo, &QComboBox::activated, this,
                    [this, combo, &field] { OnChoice(combo, field.column); });
    }

    // Leaving any data edit writes the record; the hidden 编号 edit is never typed into.
    for (QWidget* control : std::as_const(m_dataControls))
        if (control != m_editRecordId && !qobject_cast<QComboBox*>(control))
            control->installEventFilter(this);

    connect(m_editRecordId, &QLineEdit::textChanged, this, &CRecordPanel::RecordShown);
    connect(m_checkAllowEdit, &QCheckBox::clicked, this, &CRecordPanel::ShowSelectedRecord);
    connect(m_buttonInsert, &QPushButton::clicked, this, &CRecordPanel::InsertRecord);
    connect(m_buttonHistory, &QPushButton::clicked, this, [this] {
        if (!RecordOnShow().isEmpty())
            emit HistoryRequested(RecordOnShow());
    });
}

bool CRecordPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        SaveRecord();
    return QWidget::eventFilter(watched, event);
}

void CRecordPanel::ShowSelectedRecord() {
    if (m_pList->GetSelectedCount() != 1) {
        EnableFields(false);
        update();
        return;
    }
    EnableFields(m_checkAllowEdit->isChecked());
    m_labelOtherDesks->hide();
    const int row = m_pList->GetSelectionMark();
    TakeStoredRecord(row);
    ShowRow(row);
}

// A change that could not be written yet stays on show until it is settled.
void CRecordPanel::FollowList() {
    if (m_dirty == 0 && m_pList->GetSelectedCount() == 1)
        ShowSelectedRecord();
    else if (m_dirty == 0)
        ClearFields();
    EnableFields(false);
}

void CRecordPanel::ClearFields() {
    const QScopedValueRollback loading(m_loading, 1);
    for (QWidget* control : std::as_const(m_dataControls)) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            SetTextWhole(edit, {});
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(-1);
    }
    for (const FieldControls& controls : m_fields)
        if (controls.limiter)
            controls.limiter->SetTextWhole({});
    m_labelOtherDesks->hide();
    m_version = 0;
    m_base = {};
    update();
}

void CRecordPanel::ShowRow(int row) {
    m_loading = 1;
    FillCombos();
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        ShowField(field, m_pList->GetItemText(row, field.column));
    m_base.shown = StoredForms::StoredValues(ControlTexts());
    m_loading = 0;
    update();
}

// A receptionist or package that is not among the entries goes in at the top.
void CRecordPanel::ShowField(const CustomerFields::Field& field, const QString& cell) {
    const FieldControls& controls = m_fields[field.column];
    if (controls.combo) {
        SelectEntry(controls.combo, cell, field.choices != CustomerFields::Choices::Fixed);
        return;
    }
    if (controls.limiter) {
        controls.limiter->SetTextWhole(cell);
        return;
    }
    const StoredForms::FieldTexts texts = StoredForms::CellTexts(field, cell);
    const qsizetype first = controls.edits.size() - CustomerFields::PartCount(field);
    for (int part = 0; part < CustomerFields::PartCount(field); ++part)
        SetTextWhole(controls.edits[first + part], texts[size_t(part)]);
}

// A birthday's year edit is never shown: its texts are the month's and the day's.
StoredForms::FieldTexts CRecordPanel::FieldTexts(const CustomerFields::Field& field) const {
    const FieldControls& controls = m_fields[field.column];
    if (controls.combo)
        return {controls.combo->currentText()};
    if (controls.text)
        return {controls.text->toPlainText()};
    StoredForms::FieldTexts texts;
    const qsizetype first = controls.edits.size() - CustomerFields::PartCount(field);
    for (int part = 0; part < CustomerFields::PartCount(field); ++part)
        texts[size_t(part)] = controls.edits[first + part]->text();
    return texts;
}

void CRecordPanel::TakeStoredRecord(int row) {
    m_version = 0;
    m_base.stored.clear();
    // The file of a single desk changes only through this editor: its rows are always current.
    if (!m_pDb->ServerMode() || EnsureConnection() != 1)
        return;
    const QString id = m_pList->GetItemText(row, COL_ID);
    QStringList stored;
    if (!m_pDb->OpenRecordset(kIdQuery, {id}) || m_pDb->GetRecordCount() < 1 ||
        !ReadListTexts(*m_pDb, stored))
        return;
    m_version = m_pDb->GetRecordVersion();
    m_base.stored = stored;
    m_base.stored.removeAt(COL_ID);
    QStringList cells;
    for (int c = 0; c < COLUMN_COUNT; ++c)
        cells.append(m_pList->GetItemText(row, c));
    if (StoredForms::RowShowsStored(cells, stored))
        return;
    m_pList->Model()->SetRowTexts(row, stored);
    emit RecordStored(id);
}

void CRecordPanel::ReloadRecord(const QStringList& ids) {
    if (m_dirty || !ids.contains(RecordOnShow()))
        return;
    const int row = RowOnShow();
    if (row < 0)
        return;
    TakeStoredRecord(row);
    ShowRow(row);
}

void CRecordPanel::RecordsGone(const QStringList& ids) {
    // A change typed into it finds the record gone, and the user decides what becomes of it:
    // kept as a new record, that one is on show and open for typing.
    if (ids.contains(RecordOnShow()))
        SaveRecord();
    if (ids.contains(RecordOnShow()))
        EnableFields(false);
}

QString CRecordPanel::RecordOnShow() const {
    return m_editRecordId->text();
}

void CRecordPanel::ShowEditorsNote(const QString& note) {
    m_labelEditors->setText(note);
    m_labelEditors->setVisible(!note.isEmpty());
}

// Selects the entry the search rule finds for `text`; a receptionist or package that is not in
// the list goes in at the top first.
void CRecordPanel::SelectEntry(QComboBox* combo, const QString& text, bool insertMissing) {
    const auto entries = [combo] {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    };
    if (insertMissing && StoredForms::FindPrefixEntry(entries(), text) < 0)
        combo->insertItem(0, text);
    combo->setCurrentIndex(StoredForms::FindPrefixEntry(entries(), text));
}

void CRecordPanel::EnableFields(bool enable) {
    for (QWidget* control : std::as_const(m_dataControls))
        control->setEnabled(enable);
}

void CRecordPanel::FillCombos() {
    if (EnsureConnection() != 1)
        return;
    // A list that cannot be read leaves the lists after it as they are.
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (const NameTable* table = CustomerFields::ChoiceTable(field);
            table && !LoadChoices(m_fields[field.column].combo, *table))
            return;
}

// Each name goes in at the top, so the list shows the names in the reverse of the table's order.
// 0 when the engine failed (it has said so); the names read until then stay.
int CRecordPanel::LoadChoices(QComboBox* combo, const NameTable& table) {
    for (int i = combo->count() - 1; i >= 0; --i)
        combo->removeItem(i);
    if (!m_pDb->OpenRecordset(table.SelectAll()))
        return 0;
    const int count = m_pDb->GetRecordCount();
    for (int i = 0; i < count; ++i) {
        QString name;
        if (!m_pDb->GetFieldText(table.nameColumn, name))
            return 0;
        combo->insertItem(0, name);
        m_pDb->MoveNext();
    }
    // A list whose entries were just put in has nothing chosen.
    combo->setCurrentIndex(-1);
    return 1;
}

int CRecordPanel::EnsureConnection() {
    return ::EnsureConnection(*m_pDb);
}

int CRecordPanel::MarkDirty() {
    if (m_loading == 1)
        return 0;
    m_dirty = 1;
    return 1;
}

// The list row of the record on show: the row at the selection mark, which holds it whenever the
// selection and the editor agree, else the row that holds its 编号; -1 when no row does.
int CRecordPanel::RowOnShow() const {
    const QString id = m_editRecordId->text();
    const int mark = m_pList->GetSelectionMark();
    if (mark >= 0 && m_pList->GetItemText(mark, COL_ID) == id)
        return mark;
    return m_pList->FindRow(id);
}

// A change reaches only the row of the record the editor shows, never another customer's.
void CRecordPanel::WriteTypedCell(int column, const QString& text) {
    if (MarkDirty() != 1)
        return;
    m_pList->SetItemText(RowOnShow(), column, text);
    emit FieldTyped(RecordOnShow(), column);
}

void CRecordPanel::OnChoice(QComboBox* combo, int column) {
    m_dirty = 1;
    m_pList->SetItemText(RowOnShow(), column, combo->currentText());
    SaveRecord();
}

// Writes the record on show to its row of 列表 (main and mirror) when it has changes. Whatever
// keeps the write from happening (no connection, an engine error) leaves the record marked
// changed, so the next leave of a field tries again.
void CRecordPanel::SaveRecord() {
    // A message shown during a save takes the focus and so leaves a field again: that must not
    // start a second save of the same change.
    if (m_dirty == 0 || m_saving)
        return;
    const QScopedValueRollback<bool> saving(m_saving, true);
    if (Store(m_editRecordId->text(), StoredForms::StoredValues(ControlTexts())))
        m_dirty = 0;
}

void CRecordPanel::SaveUnattended() {
    const QScopedValueRollback<bool> unattended(m_unattended, true);
    const QuietMessages quiet;
    SaveRecord();
}

std::optional<UnsavedChange> CRecordPanel::TakeUnsaved() {
    if (std::exchange(m_dirty, 0) == 0)
        return std::nullopt;
    return UnsavedChange{UnsavedChangeFile::SourceOf(m_pDb->Source()), m_editRecordId->text(), m_version,
                         m_base, StoredForms::StoredValues(ControlTexts())};
}

bool CRecordPanel::StoreUnsaved(const UnsavedChange& change) {
    if (m_saving)
        return false;
    const QScopedValueRollback<bool> saving(m_saving, true);
    m_version = change.version;
    m_base = change.base;
    return Store(change.id, change.values);
}

// A write is made against the version the editor read: when another desk stored the record
// meanwhile (found on reading it, or by the write itself in a race), the two changes are merged
// and the merge is written against the version just read.
bool CRecordPanel::Store(const QString& id, QStringList values) {
    if (EnsureConnection() != 1)
        return false;
    QList<int> theirs;
    bool merged = false;
    for (;;) {
        if (!m_pDb->OpenRecordset(kIdQuery, {id}))
            return false;
        if (m_pDb->GetRecordCount() < 1)
            return RecordGone(id, values);
        if (m_pDb->GetRecordVersion() != m_version) {
            QStringList stored;
            if (!ReadStoredValues(stored))
                return false;
            const Resolution resolution = ResolveConflict(stored, values, theirs);
            if (resolution == Resolution::Failed)
                return false;
            // What was decided is this desk's change against the record just read.
            m_version = m_pDb->GetRecordVersion();
            m_base = {stored, stored};
            merged = true;
            if (resolution == Resolution::Taken)
                break;
        }
        const auto [names, shown] = ShownColumns(values);
        if (m_pDb->UpdateRecord(names, shown)) {
            m_version = m_pDb->GetRecordVersion();
            m_base = {values, values};
            break;
        }
        if (!m_pDb->UpdateConflict())
            return false;
    }
    if (merged && m_pDb->GetRecordCount() >= 1)
        ShowStoredRow();
    TellOtherDesksFields(theirs);
    emit RecordStored(id);
    return true;
}

bool CRecordPanel::ReadStoredValues(QStringList& values) {
    values.clear();
    for (const QString& column : CustomerTable::StoredColumnNames()) {
        QString text;
        if (!m_pDb->GetFieldText(column, text))
            return false;
        values.append(text);
    }
    return true;
}

CRecordPanel::Resolution CRecordPanel::ResolveConflict(const QStringList& stored, QStringList& values,
                                                       QList<int>& theirs) {
    const RecordMerge merge = MergeRecord(m_base, values, stored);
    for (int field : merge.theirs)
        if (!theirs.contains(field))
            theirs.append(field);
    if (!merge.conflicts.isEmpty()) {
        if (m_unattended)
            return Resolution::Failed;
        CConflictDlg conflict(FieldCaptions(), m_base, stored, values, merge, this);
        if (conflict.exec() == CConflictDlg::TakeTheirs)
            return Resolution::Taken;
        values = conflict.ChosenValues();
    } else {
        values = merge.values;
    }
    return values == stored ? Resolution::Taken : Resolution::Write;
}

// The captions of the stored columns, as the list's header names them.
QStringList CRecordPanel::FieldCaptions() const {
    QStringList captions;
    for (int c = 0; c < COLUMN_COUNT; ++c)
        if (c != COL_ID)
            captions.append(m_pList->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    return captions;
}

// One line, no box: the merge needed nobody's decision, but the user should know the record
// holds more than was typed here.
void CRecordPanel::TellOtherDesksFields(const QList<int>& fields) {
    if (fields.isEmpty())
        return;
    const QStringList captions = FieldCaptions();
    QStringList changed;
    for (int field : fields)
        changed.append(captions.value(field));
    m_labelOtherDesks->setText("其他电脑在您修改时也改了这条记录的：" + changed.join("、"));
    m_labelOtherDesks->show();
}

bool CRecordPanel::RecordGone(const QString& id, const QStringList& values) {
    // A single desk's file changes only here: a record gone is not written, silently.
    if (!m_pDb->ServerMode()) {
        emit RecordStored(id);
        return true;
    }
    return !m_unattended && KeepGoneRecord(id, values);
}

// Another desk deleted the record while this desk changed it: its row leaves the list, and the
// user is told and may keep what was typed as a new record.
bool CRecordPanel::KeepGoneRecord(const QString& id, const QStringList& values) {
    EnableFields(false);
    if (const int row = m_pList->FindRow(id); row >= 0)
        m_pList->DeleteItem(row);
    emit RecordStored(id);
    const auto [names, shown] = ShownColumns(values);
    return !MessageService::Confirm(this, kGoneQuestion, ProgramInfo::ProgramName()) ||
           AddRecord(names, shown);
}

std::pair<QStringList, QStringList> CRecordPanel::ShownColumns(const QStringList& values) const {
    std::pair<QStringList, QStringList> shown;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& name = CustomerTable::StoredColumnNames()[i];
        if (!m_hiddenColumns.contains(name)) {
            shown.first.append(name);
            shown.second.append(values[i]);
        }
    }
    return shown;
}

void CRecordPanel::ShowStoredRow() {
    QStringList texts;
    const int row = RowOnShow();
    if (row < 0 || !ReadListTexts(*m_pDb, texts))
        return;
    m_pList->Model()->SetRowTexts(row, texts);
    ShowRow(row);
}

StoredForms::RecordTexts CRecordPanel::ControlTexts() const {
    StoredForms::RecordTexts texts;
    for (const CustomerFields::Field& field : CustomerFields::kFields) {
        const StoredForms::FieldTexts parts = FieldTexts(field);
        for (int part = 0; part < CustomerFields::PartCount(field); ++part)
            texts.Part(field.column, part) = parts[size_t(part)];
    }
    return texts;
}

// The first row's `field` of a one-row query; an empty text when the table has no rows.
bool CRecordPanel::ReadFirstText(const QString& statement, const QString& field, QString& text) {
    text.clear();
    if (m_pDb->OpenRecordset(statement) != 1)
        return false;
    return m_pDb->GetRecordCount() < 1 || m_pDb->GetFieldText(field, text) == 1;
}

void CRecordPanel::InsertRecord() {
    if (EnsureConnection() != 1) {
        MessageService::Inform(this, "连接数据库失败！", ProgramInfo::ProgramName());
        return;
    }
    const NameTable& receptionists = ReceptionistTable();
    QString receptionist = m_fields[COL_RECEPTIONIST].combo->currentText();
    if (receptionist.isEmpty() &&
        !ReadFirstText(receptionists.SelectFirst(), receptionists.nameColumn, receptionist))
        return;
    const NameTable& packages = PackageTable();
    QString package;
    if (!ReadFirstText(packages.SelectFirst(), packages.nameColumn, package))
        return;
    AddRecord({ColumnName(COL_RECEPTIONIST), ColumnName(COL_PACKAGE)}, {receptionist, package});
}

bool CRecordPanel::AddRecord(const QStringList& names, const QStringList& values) {
    if (!m_pDb->OpenRecordset("SELECT top 1 * FROM 列表") || !m_pDb->AddNewRecord(names, values))
        return false;
    // The added row is the last of the result set.
    while (m_pDb->MoveNext() == 1) {
    }
    m_pDb->MovePrevious();
    QString id;
    if (!m_pDb->GetFieldText(CustomerTable::kIdColumn, id) || !m_pDb->OpenRecordset(kIdQuery, {id}))
        return false;
    QStringList texts;
    for (const QString& column : CustomerTable::ColumnNames()) {
        QString text;
        if (!m_pDb->GetFieldText(column, text))
            return false;
        texts.append(StoredForms::NewRecordCellText(int(texts.size()), text));
    }
    m_pList->InsertTopItem(texts);
    emit RecordStored(id);
    m_pList->SelectOnly(0);
    // The list takes the focus before the panel is refilled: an edit that still had it saves the
    // record shown until now, under that record's 编号.
    m_pList->setFocus();
    m_pList->SetSelectionMark(0);
    ShowSelectedRecord();
    EnableFields(true);
    m_fields[COL_GROOM].edits.first()->setFocus();
    return true;
}
