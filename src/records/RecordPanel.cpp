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

QLineEdit* CRecordPanel::AddEdit(const char* name, int maxBytes, Field kind, QRect place) {
    auto* edit = kind == Field::DatePart ? new DatePartEdit(this) : new QLineEdit(this);
    edit->setObjectName(name);
    // An on-screen keyboard offers digits for fields that take nothing else.
    if (kind != Field::Text)
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    if (maxBytes > 0)
        new LimitedTextValidator(maxBytes, kind == Field::Text ? CharFilter::SingleLine : CharFilter::Digits,
                                 edit);
    Place(edit, place);
    m_dataControls.append(edit);
    return edit;
}

QComboBox* CRecordPanel::AddCombo(const char* name, QRect place) {
    auto* combo = new ChoiceCombo(this);
    combo->setObjectName(name);
    combo->setEditable(false);
    Place(combo, place);
    m_dataControls.append(combo);
    return combo;
}

// The controls in the template's order, which is also their tab order.
void CRecordPanel::CreateControls() {
    struct Static {
        const char* name;
        const char* text;
        QRect place;
        Qt::Alignment alignment;
    };
    const auto addStatics = [this](std::initializer_list<Static> statics) {
        for (const Static& s : statics) {
            auto* label = new QLabel(QString::fromUtf8(s.text), this);
            label->setObjectName(s.name);
            label->setAlignment(s.alignment);
            Place(label, s.place);
        }
    };
    addStatics({{"m_labelGroomName", "先生姓名:", {9, 9, 35, 8}, kLabel},
                {"m_labelBrideName", "小姐姓名:", {9, 28, 35, 8}, kLabel},
                {"m_labelShootDate", "拍摄时间:", {101, 28, 35, 8}, kLabel},
                {"m_dashShootMonth", "-", Gap(kShootParts[0], kShootParts[1]), kDash},
                {"m_dashShootDay", "-", Gap(kShootParts[1], kShootParts[2]), kDash},
                {"m_labelPhone", "联系电话:", {9, 45, 35, 8}, kLabel},
                {"m_labelAddress", "家庭地址:", {9, 60, 35, 8}, kLabel},
                {"m_labelWeddingDate", "佳期:", {101, 11, 35, 8}, kLabel},
                {"m_labelReceptionist", "接待小姐:", {101, 43, 35, 8}, kLabel},
                {"m_labelBirthday", "生日:", {142, 61, 21, 8}, kLabel},
                {"m_labelPackagePrice", "套系金额:", {199, 12, 35, 8}, kLabel},
                {"m_dashBirthDay", "-", Gap(kBirthParts[1], kBirthParts[2]), kDash},
                {"m_dashWeddingMonth", "-", Gap(kWeddingParts[0], kWeddingParts[1]), kDash},
                {"m_dashWeddingDay", "-", Gap(kWeddingParts[1], kWeddingParts[2]), kDash}});
    m_editRecordId = AddEdit("m_editRecordId", 0, Field::Text, {253, 77, 36, 14});
    m_editRecordId->hide();
    addStatics({{"m_labelPackage", "套系名称:", {200, 28, 35, 8}, kLabel}});
    auto* contentGroup = new QGroupBox("套系内容", this);
    contentGroup->setObjectName("m_groupPackageContent");
    Place(contentGroup, {201, 38, 80, 38});

    m_editGroomName = AddEdit("m_editGroomName", 8, Field::Text, {51, 8, 48, 12});
    m_editBrideName = AddEdit("m_editBrideName", 8, Field::Text, {51, 26, 48, 12});
    m_editPhone = AddEdit("m_editPhone", 50, Field::Text, {51, 43, 48, 12});
    m_editAddress = AddEdit("m_editAddress", 100, Field::Text, {51, 59, 90, 12});
    m_editWeddingYear = AddEdit("m_editWeddingYear", 4, Field::DatePart, kWeddingParts[0]);
    m_editWeddingMonth = AddEdit("m_editWeddingMonth", 2, Field::DatePart, kWeddingParts[1]);
    m_editWeddingDay = AddEdit("m_editWeddingDay", 2, Field::DatePart, kWeddingParts[2]);
    m_editShootYear = AddEdit("m_editShootYear", 4, Field::DatePart, kShootParts[0]);
    m_editShootMonth = AddEdit("m_editShootMonth", 2, Field::DatePart, kShootParts[1]);
    m_editShootDay = AddEdit("m_editShootDay", 2, Field::DatePart, kShootParts[2]);
    m_comboReceptionist = AddCombo("m_comboReceptionist", {140, 42, 56, kComboHeight});
    m_editBirthYear = AddEdit("m_editBirthYear", 4, Field::DatePart, kBirthParts[0]);
    m_editBirthYear->hide();
    m_editBirthMonth = AddEdit("m_editBirthMonth", 2, Field::DatePart, kBirthParts[1]);
    m_editBirthDay = AddEdit("m_editBirthDay", 2, Field::DatePart, kBirthParts[2]);
    m_editPackagePrice = AddEdit("m_editPackagePrice", 5, Field::Digits, {237, 10, 44, 12});
    m_comboPackage = AddCombo("m_comboPackage", {237, 26, 44, kComboHeight});

    m_editPackageContent = new QPlainTextEdit(this);
    m_editPackageContent->setObjectName("m_editPackageContent");
    m_editPackageContent->setTabChangesFocus(true);
    m_editPackageContent->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editPackageContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_packageContentLimiter = new PlainTextLimiter(248, m_editPackageContent);
    Place(m_editPackageContent, {203, 48, 76, 26});
    m_dataControls.append(m_editPackageContent);

    // The labels end four units before their controls and stand level with them, as in the
    // other columns.
    addStatics({{"m_labelTotalSpending", "前后期消费总额:", {283, 12, 57, 8}, kLabel},
                {"m_labelVip", "vip:", {283, 28, 45, 8}, kLabel},
                {"m_labelApptDate", "预约时间:", {283, 44, 45, 8}, kLabel},
                {"m_labelSatisfaction", "满意度:", {283, 60, 45, 8}, kLabel},
                {"m_dashApptMonth", "-", Gap(kApptParts[0], kApptParts[1]), kDash},
                {"m_dashApptDay", "-", Gap(kApptParts[1], kApptParts[2]), kDash}});
    m_editTotalSpending = AddEdit("m_editTotalSpending", 6, Field::Digits, {344, 11, 43, 12});
    m_comboVip = AddCombo("m_comboVip", {332, 26, 55, kComboHeight});
    m_comboVip->addItems({"VIP", "非贵宾"});
    m_comboVip->setCurrentIndex(-1);
    m_editApptYear = AddEdit("m_editApptYear", 4, Field::DatePart, kApptParts[0]);
    m_editApptMonth = AddEdit("m_editApptMonth", 2, Field::DatePart, kApptParts[1]);
    m_editApptDay = AddEdit("m_editApptDay", 2, Field::DatePart, kApptParts[2]);
    m_comboSatisfaction = AddCombo("m_comboSatisfaction", {332, 58, 55, kComboHeight});
    // The fixed entries in the order the Chinese platform sorts them.
    m_comboSatisfaction->addItems({"差", "非常好", "好", "一般"});
    m_comboSatisfaction->setCurrentIndex(-1);

    m_checkAllowEdit = new QCheckBox("允许修改", this);
    m_checkAllowEdit->setObjectName("m_checkAllowEdit");
    Place(m_checkAllowEdit, {390, 11, 43, 11});
    m_buttonInsert = new QPushButton("插入记录", this);
    m_buttonInsert->setObjectName("m_buttonInsert");
    // In a dialog a button is auto-default: it would catch Enter when it has the focus, or as the
    // dialog's default anywhere in it. Enter does nothing in the panel and in the main window.
    m_buttonInsert->setAutoDefault(false);
    Place(m_buttonInsert, {391, 46, 40, 26});
    // In the free strip above the first row of fields.
    m_labelOtherDesks = new QLabel(this);
    m_labelOtherDesks->setObjectName("m_labelOtherDesks");
    m_labelOtherDesks->setStyleSheet("color: #b03000");
    Place(m_labelOtherDesks, {9, 0, 378, 8});
    m_labelOtherDesks->hide();
    NameFieldsByTheirLabels();
}

// A screen reader names each field by the label before it (a date's part by its place in the date),
// and the phone's on-screen keyboard offers what a dialled number holds.
void CRecordPanel::NameFieldsByTheirLabels() {
    struct Naming {
        QWidget* field;
        const char* label;
        const char* part;
    };
    const auto date = [](QLineEdit* year, QLineEdit* month, QLineEdit* day, const char* label) {
        return std::array<Naming, 3>{
            {{year, label, "（年）"}, {month, label, "（月）"}, {day, label, "（日）"}}};
    };
    std::vector<Naming> namings = {{m_editGroomName, "m_labelGroomName", ""},
                                   {m_editBrideName, "m_labelBrideName", ""},
                                   {m_editPhone, "m_labelPhone", ""},
                                   {m_editAddress, "m_labelAddress", ""},
                                   {m_comboReceptionist, "m_labelReceptionist", ""},
                                   {m_editPackagePrice, "m_labelPackagePrice", ""},
                                   {m_comboPackage, "m_labelPackage", ""},
                                   {m_editTotalSpending, "m_labelTotalSpending", ""},
                                   {m_comboVip, "m_labelVip", ""},
                                   {m_comboSatisfaction, "m_labelSatisfaction", ""}};
    for (const auto& parts :
         {date(m_editWeddingYear, m_editWeddingMonth, m_editWeddingDay, "m_labelWeddingDate"),
          date(m_editShootYear, m_editShootMonth, m_editShootDay, "m_labelShootDate"),
          date(m_editBirthYear, m_editBirthMonth, m_editBirthDay, "m_labelBirthday"),
          date(m_editApptYear, m_editApptMonth, m_editApptDay, "m_labelApptDate")})
        namings.insert(namings.end(), parts.begin(), parts.end());
    for (const Naming& naming : namings) {
        QString label = findChild<QLabel*>(naming.label)->text();
        label.chop(1); // the colon
        naming.field->setAccessibleName(label + QString::fromUtf8(naming.part));
    }
    m_editPackageContent->setAccessibleName(findChild<QGroupBox*>("m_groupPackageContent")->title());
    m_editPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

void CRecordPanel::ConnectHandlers() {
    const auto mirror = [this](QLineEdit* edit, int column) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, column] { WriteTypedCell(column, edit->text()); });
    };
    mirror(m_editGroomName, COL_GROOM);
    mirror(m_editBrideName, COL_BRIDE);
    mirror(m_editPhone, COL_PHONE);
    mirror(m_editAddress, COL_ADDRESS);
    mirror(m_editPackagePrice, COL_PACKAGE_PRICE);
    mirror(m_editTotalSpending, COL_TOTAL_SPENDING);

    const auto mirrorDate = [this](QLineEdit* year, QLineEdit* month, QLineEdit* day, int column) {
        for (QLineEdit* part : {year, month, day})
            connect(part, &QLineEdit::textChanged, this, [this, year, month, day, column] {
                WriteTypedCell(column, StoredForms::ListDateText(year->text(), month->text(), day->text()));
            });
    };
    mirrorDate(m_editWeddingYear, m_editWeddingMonth, m_editWeddingDay, COL_WEDDING);
    mirrorDate(m_editShootYear, m_editShootMonth, m_editShootDay, COL_SHOOT);
    mirrorDate(m_editApptYear, m_editApptMonth, m_editApptDay, COL_APPOINTMENT);
    for (QLineEdit* part : {m_editBirthYear, m_editBirthMonth, m_editBirthDay})
        connect(part, &QLineEdit::textChanged, this, [this] {
            WriteTypedCell(COL_BIRTHDAY,
                           StoredForms::ListBirthdayText(m_editBirthMonth->text(), m_editBirthDay->text()));
        });
    connect(m_packageContentLimiter, &PlainTextLimiter::TextChanged, this,
            [this] { WriteTypedCell(COL_PACKAGE_CONTENT, m_editPackageContent->toPlainText()); });

    // Leaving any data edit writes the record; the hidden 编号 edit is never typed into.
    for (QWidget* control : std::as_const(m_dataControls))
        if (control != m_editRecordId && !qobject_cast<QComboBox*>(control))
            control->installEventFilter(this);

    // Only a pick by the user counts as a choice; selecting an entry by program raises nothing.
    const auto choice = [this](QComboBox* combo, int column) {
        connect(combo, &QComboBox::activated, this, [this, combo, column] { OnChoice(combo, column); });
    };
    choice(m_comboReceptionist, COL_RECEPTIONIST);
    choice(m_comboPackage, COL_PACKAGE);
    choice(m_comboVip, COL_VIP);
    choice(m_comboSatisfaction, COL_SATISFACTION);

    connect(m_checkAllowEdit, &QCheckBox::clicked, this, &CRecordPanel::ShowSelectedRecord);
    connect(m_buttonInsert, &QPushButton::clicked, this, &CRecordPanel::InsertRecord);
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
    m_packageContentLimiter->SetTextWhole({});
    m_labelOtherDesks->hide();
    m_version = 0;
    m_base = {};
    update();
}

void CRecordPanel::ShowRow(int row) {
    const auto cell = [this, row](int column) { return m_pList->GetItemText(row, column); };
    const auto showDate = [](const QString& text, QLineEdit* year, QLineEdit* month, QLineEdit* day) {
        const auto parts = StoredForms::SplitDateText(text);
        SetTextWhole(year, parts[0]);
        SetTextWhole(month, parts[1]);
        SetTextWhole(day, parts[2]);
    };
    m_loading = 1;
    SetTextWhole(m_editGroomName, cell(COL_GROOM));
    SetTextWhole(m_editBrideName, cell(COL_BRIDE));
    SetTextWhole(m_editPhone, cell(COL_PHONE));
    SetTextWhole(m_editAddress, cell(COL_ADDRESS));
    showDate(cell(COL_WEDDING), m_editWeddingYear, m_editWeddingMonth, m_editWeddingDay);
    showDate(cell(COL_SHOOT), m_editShootYear, m_editShootMonth, m_editShootDay);
    FillCombos();
    SelectEntry(m_comboReceptionist, cell(COL_RECEPTIONIST), true);
    const auto birthday = StoredForms::SplitDateText(cell(COL_BIRTHDAY));
    SetTextWhole(m_editBirthMonth, birthday[0]);
    SetTextWhole(m_editBirthDay, birthday[1]);
    SetTextWhole(m_editPackagePrice, cell(COL_PACKAGE_PRICE));
    SelectEntry(m_comboPackage, cell(COL_PACKAGE), true);
    m_packageContentLimiter->SetTextWhole(cell(COL_PACKAGE_CONTENT));
    SetTextWhole(m_editRecordId, cell(COL_ID));
    SetTextWhole(m_editTotalSpending, cell(COL_TOTAL_SPENDING));
    SelectEntry(m_comboVip, cell(COL_VIP), false);
    showDate(cell(COL_APPOINTMENT), m_editApptYear, m_editApptMonth, m_editApptDay);
    SelectEntry(m_comboSatisfaction, cell(COL_SATISFACTION), false);
    m_base.shown = StoredForms::StoredValues(ControlTexts());
    m_loading = 0;
    update();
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
    if (LoadChoices(m_comboReceptionist, "SELECT * FROM 接待小姐", "小姐名字"))
        LoadChoices(m_comboPackage, "SELECT * FROM 套系名称", "套系名称");
}

// Each name goes in at the top, so the list shows the names in the reverse of the table's order.
// 0 when the engine failed (it has said so); the names read until then stay.
int CRecordPanel::LoadChoices(QComboBox* combo, const QString& statement, const QString& field) {
    for (int i = combo->count() - 1; i >= 0; --i)
        combo->removeItem(i);
    if (!m_pDb->OpenRecordset(statement))
        return 0;
    const int count = m_pDb->GetRecordCount();
    for (int i = 0; i < count; ++i) {
        QString name;
        if (!m_pDb->GetFieldText(field, name))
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
    if (MarkDirty() == 1)
        m_pList->SetItemText(RowOnShow(), column, text);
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
        if (m_pDb->UpdateRecord(CustomerTable::StoredColumnNames(), values)) {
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
    return !MessageService::Confirm(this, kGoneQuestion, ProgramInfo::ProgramName()) ||
           AddRecord(CustomerTable::StoredColumnNames(), values);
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
    StoredForms::RecordTexts t;
    t.groomName = m_editGroomName->text();
    t.brideName = m_editBrideName->text();
    t.phone = m_editPhone->text();
    t.address = m_editAddress->text();
    t.weddingYear = m_editWeddingYear->text();
    t.weddingMonth = m_editWeddingMonth->text();
    t.weddingDay = m_editWeddingDay->text();
    t.shootYear = m_editShootYear->text();
    t.shootMonth = m_editShootMonth->text();
    t.shootDay = m_editShootDay->text();
    t.receptionist = m_comboReceptionist->currentText();
    t.birthMonth = m_editBirthMonth->text();
    t.birthDay = m_editBirthDay->text();
    t.packagePrice = m_editPackagePrice->text();
    t.package = m_comboPackage->currentText();
    t.packageContent = m_editPackageContent->toPlainText();
    t.totalSpending = m_editTotalSpending->text();
    t.vip = m_comboVip->currentText();
    t.apptYear = m_editApptYear->text();
    t.apptMonth = m_editApptMonth->text();
    t.apptDay = m_editApptDay->text();
    t.satisfaction = m_comboSatisfaction->currentText();
    return t;
}

// The first row's `field` of a one-row query; an empty text when the table has no rows.
int CRecordPanel::ReadFirstText(const QString& statement, const QString& field, QString& text) {
    text.clear();
    if (!m_pDb->OpenRecordset(statement))
        return 0;
    return m_pDb->GetRecordCount() < 1 || m_pDb->GetFieldText(field, text);
}

void CRecordPanel::InsertRecord() {
    if (EnsureConnection() != 1) {
        MessageService::Inform(this, "连接数据库失败！", ProgramInfo::ProgramName());
        return;
    }
    QString receptionist = m_comboReceptionist->currentText();
    if (receptionist.isEmpty() && !ReadFirstText("SELECT TOP 1 * FROM 接待小姐", "小姐名字", receptionist))
        return;
    QString package;
    if (!ReadFirstText("SELECT TOP 1 * FROM 套系名称", "套系名称", package))
        return;
    AddRecord({"小姐名字", "套系名称"}, {receptionist, package});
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
    m_editGroomName->setFocus();
    return true;
}
