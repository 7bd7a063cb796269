/*
 * A search panel over the customer records. Its controls build a QueryRules statement that the
 * database connection opens. On success, ShowResults refills the record list and the panel
 * remembers the conditions, which the next query can then search within.
 * EnableWithinResults(false) clears the within-results box and m_conditions together.
 * ShowDateRangeState enables the date pickers only when neither within-results nor any-date is
 * ticked. The quick queries replace the remembered conditions with their own.
 */
#include "query/FindPanel.h"

#include "common/core/MessageService.h"
#include "common/widgets/PanelKeys.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "query/DatePicker.h"
#include "query/QueryStatement.h"
#include "records/ListFillDlg.h"
#include "records/RecordList.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The field list in the order of the Chinese collation, with Latin letters before Chinese as the
// studio's Chinese desktop sorts them (the collation's own data puts Chinese first).
QStringList SortedFieldItems() {
    QStringList items;
    for (const QueryField& field : QueryFields::All())
        items.append(field.item);
    const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Only the first character decides: a code point below 0x80 counts as Latin, and an empty item
    // counts as not Latin.
    const auto notLatin = [](const QString& item) {
        return item.isEmpty() || item.front().unicode() >= 0x80;
    };
    std::stable_sort(items.begin(), items.end(), [&](const QString& a, const QString& b) {
        // When exactly one item is Latin, a sorts first only if b is the non-Latin one; otherwise
        // the collator decides. stable_sort keeps items the collator treats as equal in their
        // All() order.
        return notLatin(a) != notLatin(b) ? notLatin(b) : collator(a, b);
    });
    return items;
}

QLabel* RightAligned(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

CFindPanel::CFindPanel(CRecordList* list, CAccessDb* db, QWidget* parent, Clock clock)
    : QWidget(parent), m_pList(list), m_pDb(db), m_clock(std::move(clock)),
      m_fillStartDelay(CListFillDlg::kStartDelayMs) {
    // OnInitDialog uses the controls, so CreateControls must run first.
    CreateControls();
    new PanelKeys(this);
    OnInitDialog();
}

void CFindPanel::LeaveOutField(const QString& caption) {
    // The match is on the exact, case-sensitive caption, so the caption must equal a field's item
    // text.
    m_comboField->removeItem(m_comboField->findText(caption));
}

// The labels and frames first, then the controls in their tab order.
void CFindPanel::CreateControls() {
    auto* keywordLabel = RightAligned("关键字：", this);
    auto* fieldLabel = RightAligned("查询范围：", this);
    auto* conditionGroup = new QGroupBox("按条件查询", this);
    auto* quickGroup = new QGroupBox("快速查询", this);
    auto* fromLabel = new QLabel("从:", this);
    auto* toLabel = new QLabel("到:", this);
    auto* dateGroup = new QGroupBox("拍摄日期:", this);

    // Sets the object name and returns the widget with its own type, so each member is created and
    // named in one statement.
    const auto add = [this](auto* widget, const char* name) {
        widget->setObjectName(name);
        return widget;
    };
    m_editKeyword = add(new QLineEdit(this), "m_editKeyword");
    m_comboField = add(new QComboBox(this), "m_comboField");
    m_comboField->addItems(SortedFieldItems());
    // The drop-down is sized to show every field at once.
    m_comboField->setMaxVisibleItems(QueryFields::All().size());
    // Both pickers start at the clock's date, so the default range is today only.
    const QDate today = m_clock();
    // The loop goes over pointers to the members so that it can assign them.
    for (QDateEdit** picker : {&m_dtFrom, &m_dtTo}) {
        *picker = new DatePicker(today, this);
        (*picker)->setCalendarPopup(true);
        (*picker)->setDisplayFormat("yyyy-M-d");
        (*picker)->setMinimumWidth((*picker)->sizeHint().width()); // the whole date stays readable
    }
    add(m_dtFrom, "m_dtFrom");
    add(m_dtTo, "m_dtTo");
    // Unticked, a query keeps to the shoot dates between the pickers.
    m_chkAnyDate = add(new QCheckBox("不限拍摄日期", this), "m_chkAnyDate");
    m_chkWithin = add(new QCheckBox("在结果中查", this), "m_chkWithin");
    m_buttonQuery = add(new QPushButton("查询", this), "m_buttonQuery");
    m_buttonRecent = add(new QPushButton("最近客户", this), "m_buttonRecent");
    m_buttonTodayWedding = add(new QPushButton("今日佳期", this), "m_buttonTodayWedding");
    m_buttonTodayBirthday = add(new QPushButton("今日生日", this), "m_buttonTodayBirthday");

    auto* dates = new QHBoxLayout(dateGroup);
    dates->addWidget(fromLabel);
    dates->addWidget(m_dtFrom, 1);
    dates->addWidget(toLabel);
    dates->addWidget(m_dtTo, 1);
    dates->addWidget(m_chkAnyDate);

    auto* condition = new QGridLayout(conditionGroup);
    condition->addWidget(keywordLabel, 0, 0);
    condition->addWidget(m_editKeyword, 0, 1);
    condition->addWidget(fieldLabel, 1, 0);
    condition->addWidget(m_comboField, 1, 1);
    // The date group spans both rows of column 2. The stretch factors give columns 1 and 2 widths
    // in the ratio 2:3.
    condition->addWidget(dateGroup, 0, 2, 2, 1);
    condition->addWidget(m_chkWithin, 0, 3);
    condition->addWidget(m_buttonQuery, 1, 3);
    condition->setColumnStretch(1, 2);
    condition->setColumnStretch(2, 3);

    auto* quick = new QVBoxLayout(quickGroup);
    auto* panel = new QHBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(conditionGroup, 4);
    panel->addWidget(quickGroup, 1);

    QWidget* previous = nullptr;
    for (QPushButton* button : {m_buttonQuery, m_buttonRecent, m_buttonTodayWedding, m_buttonTodayBirthday}) {
        // Enter in the panel presses no button.
        button->setAutoDefault(false);
        // The query button stays in the condition group; only the other three buttons go into the
        // quick group.
        if (button != m_buttonQuery)
            quick->addWidget(button);
    }
    // Each control is tabbed to after the one listed before it.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_editKeyword, m_comboField, m_dtFrom, m_dtTo, m_chkAnyDate, m_chkWithin, m_buttonQuery,
             m_buttonRecent, m_buttonTodayWedding, m_buttonTodayBirthday}) {
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

    connect(m_buttonQuery, &QPushButton::clicked, this, &CFindPanel::OnQuery);
    connect(m_buttonRecent, &QPushButton::clicked, this, &CFindPanel::OnRecentCustomers);
    connect(m_buttonTodayWedding, &QPushButton::clicked, this, &CFindPanel::OnTodayWedding);
    connect(m_buttonTodayBirthday, &QPushButton::clicked, this, &CFindPanel::OnTodayBirthday);
    // The state, not the click: the keyboard and assistive technology change it too.
    connect(m_chkWithin, &QCheckBox::toggled, this, &CFindPanel::ShowDateRangeState);
    connect(m_chkAnyDate, &QCheckBox::toggled, this, &CFindPanel::ShowDateRangeState);
}

void CFindPanel::OnInitDialog() {
    // The panel starts with no results, so within-results starts unticked and disabled.
    EnableWithinResults(false);
    m_comboField->setCurrentIndex(0);
}

void CFindPanel::EnableWithinResults(bool enable) {
    m_chkWithin->setEnabled(enable);
    // Enabling keeps the tick and the conditions, so one query's conditions carry into the next.
    // Only disabling resets them.
    if (enable)
        return;
    m_chkWithin->setChecked(false);
    ShowDateRangeState();
    // Because m_conditions is cleared here, a within-results query is only possible after a query
    // has succeeded.
    m_conditions.clear();
}

// The date range does not apply within the results, nor when any date will do; the disabled
// pickers show it.
void CFindPanel::ShowDateRangeState() {
    const bool within = m_chkWithin->isChecked();
    // Within results, the any-date box is disabled as well, because no date range applies.
    m_chkAnyDate->setEnabled(!within);
    const bool range = !within && !m_chkAnyDate->isChecked();
    m_dtFrom->setEnabled(range);
    m_dtTo->setEnabled(range);
}

// A statement the engine rejects has been reported by the connection; the conditions, the list
// and the check box then stay as they were.
void CFindPanel::OnQuery() {
    const bool within = m_chkWithin->isChecked();
    // A caption not found among the fields ends the query with no message.
    const QueryField* field = QueryFields::Find(m_comboField->currentText());
    if (!field)
        return;
    // The keyword is prepared for the field before it is checked; a refused keyword is reported
    // and no statement is run.
    const QString keyword = QueryRules::FieldKeyword(*field, m_editKeyword->text());
    if (!QueryRules::KeywordAccepted(*field, keyword)) {
        MessageService::Inform(this, "必须输入数字！            ", ProgramInfo::ProgramName());
        return;
    }
    // The conditions are built from the remembered ones but stored only after the statement opens,
    // so a failure leaves m_conditions as it was.
    const QList<QueryCondition> conditions =
        QueryRules::NextConditions(m_conditions, *field, keyword, within);
    std::optional<ShootDateRange> range;
    // The range stays empty within results or when any date is ticked; otherwise the picker dates
    // are passed exactly as shown.
    if (!within && !m_chkAnyDate->isChecked())
        range = ShootDateRange{m_dtFrom->date(), m_dtTo->date()};
    const QueryStatement statement = QueryRules::Search(conditions, range);
    if (!m_pDb->OpenRecordset(statement.sql, statement.params))
        return;
    // The order is: store the conditions, refill the list, then allow searching within the
    // results.
    m_conditions = conditions;
    ShowResults();
    EnableWithinResults(true);
}

void CFindPanel::OnRecentCustomers() {
    // Recent customers leave no remembered conditions, so a within-results query after it starts
    // from an empty list of conditions.
    RunQuickQuery(QueryRules::Recent(), {});
}

void CFindPanel::OnTodayWedding() {
    const QString today = MakeTodayPattern();
    // The same pattern goes into both the SQL and the remembered EndsWith condition, so a later
    // within-results query keeps to the same date ending.
    RunQuickQuery(QueryRules::OnMonthDay(CustomerTable::COL_WEDDING, today),
                  {{CustomerTable::COL_WEDDING, Comparison::EndsWith, today}});
}

void CFindPanel::OnTodayBirthday() {
    const QString today = MakeTodayPattern();
    RunQuickQuery(QueryRules::OnMonthDay(CustomerTable::COL_BIRTHDAY, today),
                  {{CustomerTable::COL_BIRTHDAY, Comparison::EndsWith, today}});
}

void CFindPanel::RunQuickQuery(const QueryStatement& statement, const QList<QueryCondition>& conditions) {
    if (!m_pDb->OpenRecordset(statement.sql, statement.params))
        return;
    // Unlike OnQuery, the results are shown before the conditions are replaced. This order is
    // harmless because ShowResults never reads m_conditions.
    ShowResults();
    m_conditions = conditions;
    EnableWithinResults(true);
}

void CFindPanel::ShowResults() {
    // The old rows are cleared first, so an empty result leaves the list empty.
    m_pList->DeleteAllItems();
    // With no rows, the user is told and nothing is filled.
    if (m_pDb->GetRecordCount() < 1) {
        MessageService::Inform(this, "很遗憾，一个也没有找到。", ProgramInfo::ProgramName());
        return;
    }
    CListFillDlg fill(CListFillDlg::LISTFILL_FILL, m_pDb, m_pList, this, m_fillStartDelay);
    // The fill dialog runs modally, so the result set is released only after the list has been
    // filled.
    fill.DoModal();
    // The list holds its own copy of the rows now; a second copy in the result set would double
    // what a long list of results costs.
    m_pDb->ReleaseRecordset();
}

QString CFindPanel::MakeTodayPattern() const {
    // Reads m_clock rather than the system date, like the pickers' first dates.
    return QueryRules::TodayText(m_clock());
}
