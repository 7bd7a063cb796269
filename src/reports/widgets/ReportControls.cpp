/*
 * A row of choices from which the report window builds its ReportRequest and picks the charts'
 * figure. The constructor fills the choices, ShowUnit fills the from and to parts for the chosen
 * unit, and Request reads every control back into a period, a date column and a breakdown. A
 * change to what must be read emits RequestChanged; a change of the charts' figure emits only
 * ValueChanged, so the window redraws its charts without reading again.
 */
#include "reports/widgets/ReportControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The years the spin boxes accept; a value set outside them is clamped by QSpinBox.
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

QComboBox* Combo(const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QSpinBox* YearSpin(const char* name, int year, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(kFirstYear, kLastYear);
    spin->setValue(year);
    spin->setSuffix("年");
    // A year typed digit by digit is read once, not at each digit.
    spin->setKeyboardTracking(false);
    return spin;
}

// A label, then its controls side by side, then a gap of 12 before the next group.
void AddLabelled(QHBoxLayout* row, const QString& label, std::initializer_list<QWidget*> controls) {
    row->addWidget(new QLabel(label));
    for (QWidget* control : controls)
        row->addWidget(control);
    row->addSpacing(12);
}

} // namespace

ReportControls::ReportControls(bool amounts, QDate today, QWidget* parent)
    : QWidget(parent), m_amounts(amounts), m_comboDate(Combo("m_comboDate", this)),
      m_comboUnit(Combo("m_comboUnit", this)), m_spinFromYear(YearSpin("m_spinFromYear", today.year(), this)),
      m_comboFromPart(Combo("m_comboFromPart", this)), m_spinToYear(YearSpin("m_spinToYear", today.year(), this)),
      m_comboToPart(Combo("m_comboToPart", this)), m_comboBreakdown(Combo("m_comboBreakdown", this)),
      m_comboValue(Combo("m_comboValue", this)) {
    // The item data is the column itself; Request casts it back to a ListColumn.
    m_comboDate->addItem("拍摄时间", CustomerTable::COL_SHOOT);
    m_comboDate->addItem("佳期", CustomerTable::COL_WEDDING);
    m_comboUnit->addItem("月", int(PeriodUnit::Month));
    m_comboUnit->addItem("季度", int(PeriodUnit::Quarter));
    m_comboUnit->addItem("年", int(PeriodUnit::Year));
    // The period starts in years, so ShowUnit below hides both part combos.
    m_comboUnit->setCurrentIndex(m_comboUnit->findData(int(PeriodUnit::Year)));
    for (const Breakdown breakdown : {Breakdown::Package, Breakdown::Receptionist, Breakdown::Vip, Breakdown::Satisfaction})
        m_comboBreakdown->addItem(BreakdownCaption(breakdown), int(breakdown));
    m_comboValue->addItem(ChartValueCaption(ChartValue::Couples), int(ChartValue::Couples));
    // Without the amounts 对数 is the only choice, so Value never asks the charts for a sum the
    // report did not read.
    if (m_amounts)
        for (const ChartValue value : {ChartValue::PackageSum, ChartValue::SpendingSum})
            m_comboValue->addItem(ChartValueCaption(value), int(value));
    // Runs before any connect, so this first fill emits nothing to the window.
    ShowUnit();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    AddLabelled(row, "日期：", {m_comboDate});
    AddLabelled(row, "单位：", {m_comboUnit});
    AddLabelled(row, "从", {m_spinFromYear, m_comboFromPart});
    AddLabelled(row, "到", {m_spinToYear, m_comboToPart});
    AddLabelled(row, "分类：", {m_comboBreakdown});
    AddLabelled(row, "图表：", {m_comboValue});
    row->addStretch(1);

    // The parts are refilled before the signal, so the request read next already holds the new
    // unit's parts.
    connect(m_comboUnit, &QComboBox::currentIndexChanged, this, [this] {
        ShowUnit();
        emit RequestChanged();
    });
    for (QComboBox* combo : {m_comboDate, m_comboFromPart, m_comboToPart, m_comboBreakdown})
        connect(combo, &QComboBox::currentIndexChanged, this, &ReportControls::RequestChanged);
    for (QSpinBox* spin : {m_spinFromYear, m_spinToYear})
        connect(spin, &QSpinBox::valueChanged, this, &ReportControls::RequestChanged);
    // The charts' figure is no part of the request: only the charts change.
    connect(m_comboValue, &QComboBox::currentIndexChanged, this, &ReportControls::ValueChanged);
}

PeriodUnit ReportControls::Unit() const {
    return PeriodUnit(m_comboUnit->currentData().toInt());
}

void ReportControls::ShowUnit() {
    const PeriodUnit unit = Unit();
    for (QComboBox* combo : {m_comboFromPart, m_comboToPart}) {
        // The blocker keeps clear and addItem from emitting one currentIndexChanged per item; the
        // unit's handler emits a single RequestChanged afterwards.
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (unit == PeriodUnit::Month)
            for (int month = 1; month <= 12; ++month)
                combo->addItem(QString("%1月").arg(month), month);
        if (unit == PeriodUnit::Quarter)
            for (int quarter = 1; quarter <= 4; ++quarter)
                combo->addItem(QString("第%1季度").arg(quarter), quarter);
        // For years both combos stay empty, so their currentData reads as 0.
        combo->setVisible(unit != PeriodUnit::Year);
    }
    // From starts at the first part and to at the last, a whole year of months or quarters; for
    // years the count is 0 and the index -1 leaves the combo empty.
    m_comboToPart->setCurrentIndex(m_comboToPart->count() - 1);
}

ReportRequest ReportControls::Request() const {
    ReportRequest request;
    // Each part is the item's data: 1 to 12 for months, 1 to 4 for quarters, 0 for years.
    request.period = ReportPeriod::Of(Unit(), m_spinFromYear->value(), m_comboFromPart->currentData().toInt(),
                                      m_spinToYear->value(), m_comboToPart->currentData().toInt());
    request.dateColumn = CustomerTable::ListColumn(m_comboDate->currentData().toInt());
    request.breakdown = Breakdown(m_comboBreakdown->currentData().toInt());
    // amounts follows the user's right, not any control, so a user without it never has the sums
    // read.
    request.amounts = m_amounts;
    return request;
}

ChartValue ReportControls::Value() const {
    return ChartValue(m_comboValue->currentData().toInt());
}
