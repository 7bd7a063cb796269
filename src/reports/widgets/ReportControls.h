#pragma once

#include "reports/core/StudioReport.h"
#include "reports/widgets/ReportChartValue.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QSpinBox;

// The controls of the report window: the date field, the period (its unit, from and to), the
// breakdown and the value the charts show. The amounts are offered only to a user who may see
// them.
class ReportControls : public QWidget {
    Q_OBJECT
  public:
    // The period starts as the year of `today`.
    ReportControls(bool amounts, QDate today, QWidget* parent = nullptr);

    ReportRequest Request() const;
    ChartValue Value() const;

  signals:
    // What is to be read changed.
    void RequestChanged();
    void ValueChanged();

  private:
    PeriodUnit Unit() const;
    // Fills the month or quarter choices for the unit; from the first to the last.
    void ShowUnit();

    bool m_amounts;
    QComboBox* m_comboDate;
    QComboBox* m_comboUnit;
    QSpinBox* m_spinFromYear;
    QComboBox* m_comboFromPart;
    QSpinBox* m_spinToYear;
    QComboBox* m_comboToPart;
    QComboBox* m_comboBreakdown;
    QComboBox* m_comboValue;
};
