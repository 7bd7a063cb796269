#pragma once

#include "db/core/DbConnection.h"
#include "reports/core/StudioReport.h"
#include "roles/Role.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QChart;
class QChartView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class ReportControls;
class ReportPrint;
class ReportReading;
class ReportTableModel;

// "统计报表": the couples by month of a date, broken down by package, receptionist, VIP or
// satisfaction, beside the year before, as a table and two charts; printed, saved as a PDF or a
// picture, or exported as a spreadsheet. Any change of the controls reads the report again in the
// background; the window stays usable meanwhile. A user who may not see amounts gets none.
class ReportDlg : public QDialog {
    Q_OBJECT
  public:
    ReportDlg(DataSource source, Role role, QWidget* parent = nullptr, QDate today = QDate::currentDate());
    ~ReportDlg() override;

    // The report shown; null before the first read ends or after a read failed.
    const StudioReport* Report() const { return m_report.get(); }

  signals:
    // A read ended: its report or its failure is on the window.
    void ReadEnded();

  private:
    QWidget* CreateTable();
    QWidget* CreateCharts();
    QLayout* CreateButtons(bool exportAllowed);
    // A button that uses the report shown.
    void AddOutput(const QString& text, const char* name, QHBoxLayout* row, const std::function<void()>& output);
    void Read();
    void ShowReport(std::shared_ptr<const StudioReport> report);
    void ShowFailure(const QString& error);
    void ShowCharts();
    // The buttons that use the report work while one is shown and no other is being read.
    void EnableOutputs();
    ReportPrint Printed() const;

    ReportControls* m_controls;
    ReportReading* m_reading;
    ReportTableModel* m_model;
    std::shared_ptr<const StudioReport> m_report;
    QTableView* m_table = nullptr;
    QChartView* m_barChart = nullptr;
    QChartView* m_pieChart = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_buttonRefresh = nullptr;
    QList<QPushButton*> m_outputs;
};
