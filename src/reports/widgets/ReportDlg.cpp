/*
 * The report window: the controls on top, the table above the two charts in a splitter, a status
 * line and buttons below. A change of the request starts a reading through ReportReading, which
 * answers with Read or Failed; ShowReport and ShowFailure then fill or empty the table and charts
 * and emit ReadEnded. The output buttons work on the report held and are enabled only while one is
 * held and no reading runs. A change of the charts' figure only redraws the charts from the report
 * held.
 */
#include "reports/widgets/ReportDlg.h"

#include "reports/widgets/ReportCharts.h"
#include "reports/widgets/ReportControls.h"
#include "reports/widgets/ReportOutputs.h"
#include "reports/widgets/ReportPrint.h"
#include "reports/widgets/ReportReading.h"
#include "reports/widgets/ReportTableModel.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, const char* name, QHBoxLayout* row) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // Not auto-default, so Enter in a spin box does not click one of the dialog's buttons.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

QChartView* ChartView(const char* name) {
    auto* view = new QChartView;
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    return view;
}

// The view takes the new chart and lets go of the old one.
void Replace(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    // setChart releases the old chart without deleting it; without this each redraw would leave
    // one behind.
    delete old;
}

} // namespace

ReportDlg::ReportDlg(DataSource source, Role role, QWidget* parent, QDate today)
    : QDialog(parent, Qt::Window), m_controls(new ReportControls(Roles::Allows(role, Right::SeeAmounts), today)),
      m_reading(new ReportReading(std::move(source), this)), m_model(new ReportTableModel(this)) {
    setObjectName("ReportDlg");
    setWindowTitle("统计报表");
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(CreateTable());
    splitter->addWidget(CreateCharts());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_controls);
    layout->addWidget(splitter, 1);
    layout->addLayout(CreateButtons(Roles::Allows(role, Right::Export)));
    resize(1180, 800);

    connect(m_controls, &ReportControls::RequestChanged, this, &ReportDlg::Read);
    connect(m_controls, &ReportControls::ValueChanged, this, &ReportDlg::ShowCharts);
    // The reading answers through these signals; Read itself only starts one.
    connect(m_reading, &ReportReading::Read, this, &ReportDlg::ShowReport);
    connect(m_reading, &ReportReading::Failed, this, &ReportDlg::ShowFailure);
    // The first reading starts at once, for the year of today; the outputs stay disabled until it
    // ends.
    Read();
}

ReportDlg::~ReportDlg() = default;

QWidget* ReportDlg::CreateTable() {
    m_table = new QTableView;
    m_table->setObjectName("m_table");
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return m_table;
}

QWidget* ReportDlg::CreateCharts() {
    m_barChart = ChartView("m_barChart");
    m_pieChart = ChartView("m_pieChart");
    auto* charts = new QWidget;
    auto* row = new QHBoxLayout(charts);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_barChart, 3);
    row->addWidget(m_pieChart, 2);
    return charts;
}

QLayout* ReportDlg::CreateButtons(bool exportAllowed) {
    auto* row = new QHBoxLayout;
    m_status = new QLabel;
    m_status->setObjectName("m_status");
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    m_buttonRefresh = Button("刷新", "m_buttonRefresh", row);
    connect(m_buttonRefresh, &QPushButton::clicked, this, &ReportDlg::Read);
    // Printed dereferences m_report, so these buttons rely on EnableOutputs keeping them disabled
    // while no report is held.
    AddOutput("打印...", "m_buttonPrint", row, [this] { ReportOutputs::Print(this, Printed()); });
    AddOutput("存为PDF...", "m_buttonPdf", row, [this] { ReportOutputs::SavePdf(this, Printed()); });
    AddOutput("存为图片...", "m_buttonPicture", row, [this] { ReportOutputs::SavePicture(this, Printed()); });
    // A table exported carries the records' figures out of the program, as an export does.
    if (exportAllowed)
        AddOutput("导出表格...", "m_buttonExport", row, [this] { ReportOutputs::ExportTable(this, *m_report); });
    return row;
}

void ReportDlg::AddOutput(const QString& text, const char* name, QHBoxLayout* row, const std::function<void()>& output) {
    QPushButton* button = Button(text, name, row);
    connect(button, &QPushButton::clicked, this, output);
    m_outputs.append(button);
}

void ReportDlg::Read() {
    // The last report stays in the table and charts until an answer comes; only the buttons wait
    // on Busy.
    m_reading->Start(m_controls->Request());
    // Clears the red left by a failure of the last reading.
    m_status->setStyleSheet({});
    m_status->setText("正在统计...");
    EnableOutputs();
}

void ReportDlg::ShowReport(std::shared_ptr<const StudioReport> report) {
    // m_report keeps the report alive for the charts and outputs after this slot returns.
    m_report = std::move(report);
    m_model->Show(*m_report);
    // The charts read m_report, so it is set first.
    ShowCharts();
    m_status->clear();
    EnableOutputs();
    emit ReadEnded();
}

// What was shown belongs to another request: it goes, and the reason stands in its place.
void ReportDlg::ShowFailure(const QString& error) {
    m_report.reset();
    m_model->Clear();
    // With no report, ShowCharts puts empty charts in place of the last ones.
    ShowCharts();
    m_status->setStyleSheet("color: #c00000;");
    m_status->setText("统计没有完成：" + error);
    EnableOutputs();
    emit ReadEnded();
}

void ReportDlg::ShowCharts() {
    if (!m_report) {
        Replace(m_barChart, new QChart);
        Replace(m_pieChart, new QChart);
        return;
    }
    // The dialog's own font size in pixels, so the chart texts match the window's.
    const int fontPixels = QFontInfo(font()).pixelSize();
    Replace(m_barChart, ReportCharts::MonthBars(*m_report, m_controls->Value(), fontPixels));
    Replace(m_pieChart, ReportCharts::PartPie(*m_report, m_controls->Value(), fontPixels));
}

void ReportDlg::EnableOutputs() {
    for (QPushButton* button : std::as_const(m_outputs))
        button->setEnabled(m_report && !m_reading->Busy());
}

ReportPrint ReportDlg::Printed() const {
    // Needs a report held: the buttons that call this are disabled without one.
    return ReportPrint(*m_report, *m_model, m_controls->Value());
}
