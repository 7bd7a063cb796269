#pragma once

#include "db/core/CustomerTable.h"
#include "reports/core/ReportPeriod.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class DbConnection;

// What the couples of a report are told apart by within each month.
enum class Breakdown { Package, Receptionist, Vip, Satisfaction };

struct ReportRequest {
    ReportPeriod period;
    // The date that places a record in a month: 拍摄时间 (COL_SHOOT) or 佳期 (COL_WEDDING).
    CustomerTable::ListColumn dateColumn = CustomerTable::COL_SHOOT;
    Breakdown breakdown = Breakdown::Package;
    // Whether 套系金额 and 前后期消费总额 are read at all: false for a user who may not see them.
    bool amounts = true;
};

// The satisfaction distribution's places, in this order.
inline constexpr const char* kSatisfactionGrades[] = {"非常好", "好", "一般", "差", "未填"};
inline constexpr int kSatisfactionGradeCount = 5;

// What a group of couples adds up to.
struct Figures {
    qint64 couples = 0;
    qint64 packageSum = 0;  // 套系金额
    qint64 spendingSum = 0; // 前后期消费总额
    qint64 vip = 0;         // couples whose vip is "VIP"
    std::array<qint64, kSatisfactionGradeCount> satisfaction{};

    Figures& operator+=(const Figures& other);
    bool operator==(const Figures&) const = default;
};

// One line of the report, in the order the table shows them.
struct ReportLine {
    enum class Kind {
        Month,       // one month of the period, all its couples
        MonthPart,   // the couples of that month with one value of the breakdown
        Total,       // the whole period
        TotalPart,   // the whole period, one value of the breakdown
        UnknownDate, // the couples whose date cannot be read ("日期不详"), whatever the period
        UnknownPart, // those of them with one value of the breakdown
    };
    Kind kind = Kind::Month;
    QDate month;  // Month, MonthPart: the month's first day
    QString part; // *Part: the breakdown's value ("未填" for an empty one)
    Figures now;
    // The same months a year earlier; none for the couples whose date cannot be read.
    std::optional<Figures> yearBefore;
};

// A report of the couples by month of one of their dates, each month broken down by package,
// receptionist, VIP or satisfaction, beside the same months a year earlier. The engine adds the
// figures up in grouped queries; the program only folds the groups into lines.
class StudioReport {
  public:
    // False with LastError() when the records cannot be read.
    bool Read(DbConnection& connection, const ReportRequest& request);

    const ReportRequest& Request() const { return m_request; }
    // Per month: the month's line, then its parts; then the period's total and its parts; then
    // the unknown dates' line and its parts. Every month of the period has its line; a part has
    // one where it has couples in the month or in the same month a year earlier. Parts stand in
    // the order of Parts().
    const std::vector<ReportLine>& Lines() const { return m_lines; }
    // The breakdown's values met, most couples in the period first (satisfaction in its grades'
    // order, VIP as "VIP", "非贵宾", "未填").
    const QStringList& Parts() const { return m_parts; }
    const QString& LastError() const { return m_error; }

  private:
    ReportRequest m_request;
    std::vector<ReportLine> m_lines;
    QStringList m_parts;
    QString m_error;
};

// "套系名称", "接待小姐", "VIP", "满意度".
QString BreakdownCaption(Breakdown breakdown);
// The text of a line's first column: "2026年1月", "合计", "日期不详".
QString LineLabel(const ReportLine& line);
