#include "reports/core/StudioReport.h"

#include "db/core/CustomerFields.h"
#include "db/core/DbConnection.h"
#include "db/core/StaticResultSet.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using namespace CustomerTable;

// On the file a save waits while a statement reads: the records are added up this many 编号 at a
// time, each chunk a statement of a few milliseconds.
constexpr qint64 kChunkIds = 10000;

const QString kUnknownPart = QStringLiteral("未填");
const QString kVip = QStringLiteral("VIP");

// The grouped query's columns, in this order; the sums follow only with the amounts.
enum Column { MONTH, VIP, SATISFACTION, PART, COUPLES, PACKAGE_SUM, SPENDING_SUM };

ListColumn PartColumn(Breakdown breakdown) {
    switch (breakdown) {
    case Breakdown::Package:
        return COL_PACKAGE;
    case Breakdown::Receptionist:
        return COL_RECEPTIONIST;
    case Breakdown::Vip:
        return COL_VIP;
    case Breakdown::Satisfaction:
        break;
    }
    return COL_SATISFACTION;
}

int Grade(std::string_view satisfaction) {
    for (int grade = 0; grade < kSatisfactionGradeCount - 1; ++grade)
        if (satisfaction == kSatisfactionGrades[grade])
            return grade;
    return kSatisfactionGradeCount - 1; // none, or a text that is no grade
}

qint64 Number(std::string_view text) {
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    // A sum the file engine gives as a real number.
    return std::llround(QByteArray(text.data(), qsizetype(text.size())).toDouble());
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The statement that adds up the couples of the period, of the year before and of no readable
// date, grouped by month ("yyyy-mm", NULL for no date), VIP, satisfaction and the part.
QString GroupedStatement(const ReportRequest& request, bool chunked) {
    const QString date = "cdate(" + ColumnName(request.dateColumn) + ")";
    const QString month = "substr(" + date + ", 1, 7)";
    // The part's column is grouped again when it is vip or 满意度: every row has the same shape.
    const QStringList groups = {month, ColumnName(COL_VIP), ColumnName(COL_SATISFACTION),
                                ColumnName(PartColumn(request.breakdown))};
    QStringList columns = groups;
    columns.append("count(*)");
    if (request.amounts)
        columns += {"sum(" + ColumnName(COL_PACKAGE_PRICE) + ")", "sum(" + ColumnName(COL_TOTAL_SPENDING) + ")"};
    QString where = QString("(%1 BETWEEN ? AND ? OR %1 BETWEEN ? AND ? OR %1 IS NULL)").arg(date);
    if (chunked)
        where += " AND " + kIdColumn + " > ? AND " + kIdColumn + " <= ?";
    return "SELECT " + columns.join(", ") + " FROM " + kTable + " WHERE " + where + " GROUP BY " + groups.join(", ");
}

QString IsoDate(QDate date) {
    return date.toString(Qt::ISODate);
}

// Figures by month key ("yyyy-mm"; empty for no readable date), then by part.
using Groups = QHash<QString, QHash<QString, Figures>>;

// Adds the grouped rows up as the engine hands them over.
class GroupSink : public RowSink {
  public:
    GroupSink(const ReportRequest& request, Groups& groups) : m_request(request), m_groups(groups) {}

    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        Figures figures;
        figures.couples = Number(fields[COUPLES]);
        if (m_request.amounts) {
            figures.packageSum = Number(fields[PACKAGE_SUM]);
            figures.spendingSum = Number(fields[SPENDING_SUM]);
        }
        if (fields[VIP] == "VIP")
            figures.vip = figures.couples;
        const int grade = Grade(fields[SATISFACTION]);
        figures.satisfaction[size_t(grade)] = figures.couples;
        m_groups[Text(fields[MONTH])][Part(fields[PART], grade)] += figures;
    }

  private:
    QString Part(std::string_view part, int grade) const {
        if (m_request.breakdown == Breakdown::Satisfaction)
            return kSatisfactionGrades[grade];
        return part.empty() ? kUnknownPart : Text(part);
    }

    const ReportRequest& m_request;
    Groups& m_groups;
};

QString MonthKey(QDate month) {
    return month.toString("yyyy-MM");
}

Figures Sum(const QHash<QString, Figures>& parts) {
    Figures sum;
    for (const Figures& figures : parts)
        sum += figures;
    return sum;
}

// The parts, most couples in the period first; a fixed order for VIP and satisfaction.
QStringList OrderedParts(Breakdown breakdown, const QHash<QString, Figures>& periodParts, const Groups& groups) {
    QHash<QString, qint64> couples;
    for (const QHash<QString, Figures>& parts : groups)
        for (auto part = parts.begin(); part != parts.end(); ++part)
            couples.insert(part.key(), 0);
    for (auto part = periodParts.begin(); part != periodParts.end(); ++part)
        couples[part.key()] = part->couples;
    QStringList fixed;
    if (breakdown == Breakdown::Satisfaction)
        fixed = QStringList(std::begin(kSatisfactionGrades), std::end(kSatisfactionGrades));
    else if (breakdown == Breakdown::Vip)
        fixed = {kVip, QStringLiteral("非贵宾"), kUnknownPart};
    QStringList parts = couples.keys();
    std::sort(parts.begin(), parts.end(), [&](const QString& a, const QString& b) {
        const qsizetype fa = fixed.contains(a) ? fixed.indexOf(a) : fixed.size();
        const qsizetype fb = fixed.contains(b) ? fixed.indexOf(b) : fixed.size();
        if (fa != fb)
            return fa < fb;
        if (couples[a] != couples[b])
            return couples[a] > couples[b];
        return a.localeAwareCompare(b) < 0;
    });
    return parts;
}

// Appends a line and one line per part met in `now` or `before`, in the order of `parts`.
void AddLines(std::vector<ReportLine>& lines, ReportLine line, ReportLine::Kind partKind, const QStringList& parts,
              const QHash<QString, Figures>& now, const QHash<QString, Figures>* before) {
    line.now = Sum(now);
    if (before)
        line.yearBefore = Sum(*before);
    lines.push_back(line);
    for (const QString& part : parts) {
        if (!now.contains(part) && !(before && before->contains(part)))
            continue;
        ReportLine partLine = line;
        partLine.kind = partKind;
        partLine.part = part;
        partLine.now = now.value(part);
        if (before)
            partLine.yearBefore = before->value(part);
        lines.push_back(partLine);
    }
}

void AddUp(QHash<QString, Figures>& sums, const QHash<QString, Figures>& parts) {
    for (auto part = parts.begin(); part != parts.end(); ++part)
        sums[part.key()] += *part;
}

// The lines of the report and its parts in their order, from the groups the engine added up.
void Fold(const ReportRequest& request, const Groups& groups, std::vector<ReportLine>& lines, QStringList& parts) {
    using Kind = ReportLine::Kind;
    QHash<QString, Figures> period;
    QHash<QString, Figures> periodBefore;
    for (const QDate& month : request.period.Months()) {
        AddUp(period, groups.value(MonthKey(month)));
        AddUp(periodBefore, groups.value(MonthKey(month.addYears(-1))));
    }
    parts = OrderedParts(request.breakdown, period, groups);
    for (const QDate& month : request.period.Months()) {
        const QHash<QString, Figures> before = groups.value(MonthKey(month.addYears(-1)));
        AddLines(lines, {Kind::Month, month, {}, {}, {}}, Kind::MonthPart, parts, groups.value(MonthKey(month)),
                 &before);
    }
    AddLines(lines, {Kind::Total, {}, {}, {}, {}}, Kind::TotalPart, parts, period, &periodBefore);
    AddLines(lines, {Kind::UnknownDate, {}, {}, {}, {}}, Kind::UnknownPart, parts, groups.value(QString()),
             nullptr);
}

} // namespace

Figures& Figures::operator+=(const Figures& other) {
    couples += other.couples;
    packageSum += other.packageSum;
    spendingSum += other.spendingSum;
    vip += other.vip;
    for (size_t grade = 0; grade < satisfaction.size(); ++grade)
        satisfaction[grade] += other.satisfaction[grade];
    return *this;
}

bool StudioReport::Read(DbConnection& connection, const ReportRequest& request) {
    m_request = request;
    m_lines.clear();
    m_parts.clear();
    m_error.clear();
    const ReportPeriod before = request.period.YearBefore();
    const QStringList dates = {IsoDate(request.period.First()), IsoDate(request.period.Last()),
                               IsoDate(before.First()), IsoDate(before.Last())};
    Groups groups;
    GroupSink sink(request, groups);
    bool read = true;
    if (connection.Shared()) {
        // A server's readers never hold up its writers.
        read = connection.Select(GroupedStatement(request, false), dates, sink);
    } else {
        const std::unique_ptr<StaticResultSet> ids =
            connection.Query("SELECT max(" + kIdColumn + ") AS last FROM " + kTable);
        QString lastId;
        read = ids != nullptr && ids->FieldText("last", &lastId);
        const qint64 last = lastId.toLongLong();
        const QString statement = GroupedStatement(request, true);
        for (qint64 from = 0; read && from < last; from += kChunkIds)
            read = connection.Select(statement, dates + QStringList{QString::number(from), QString::number(from + kChunkIds)},
                                     sink);
    }
    if (!read) {
        m_error = connection.LastError();
        return false;
    }
    Fold(request, groups, m_lines, m_parts);
    return true;
}

QString BreakdownCaption(Breakdown breakdown) {
    switch (breakdown) {
    case Breakdown::Package:
        return CustomerFields::Caption(COL_PACKAGE);
    case Breakdown::Receptionist:
        return CustomerFields::Caption(COL_RECEPTIONIST);
    case Breakdown::Vip:
        return kVip;
    case Breakdown::Satisfaction:
        break;
    }
    return CustomerFields::Caption(COL_SATISFACTION);
}

QString LineLabel(const ReportLine& line) {
    switch (line.kind) {
    case ReportLine::Kind::Month:
    case ReportLine::Kind::MonthPart:
        return MonthText(line.month);
    case ReportLine::Kind::Total:
    case ReportLine::Kind::TotalPart:
        return QStringLiteral("合计");
    case ReportLine::Kind::UnknownDate:
    case ReportLine::Kind::UnknownPart:
        break;
    }
    return QStringLiteral("日期不详");
}
