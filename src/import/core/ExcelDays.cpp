#include "import/core/ExcelDays.h"

namespace ExcelDays {

std::optional<QString> Date(const QString& days, const QDate& epoch) {
    // Beyond any count up to 9999-12-31, so that the days fit the date's arithmetic.
    constexpr double kTooMany = 3e6;
    bool number = false;
    const double count = days.toDouble(&number);
    if (!number || count < 0 || count >= kTooMany)
        return std::nullopt;
    const QDate date = epoch.addDays(qint64(count));
    if (date < QDate(1900, 3, 1) || date.year() > 9999)
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ExcelDays
