/*
 * Prints chosen events as a framed table of five columns: a caption line, then one line per event,
 * with the notes column left blank. A line is twice the font's height. When the next line would
 * cross the page's bottom, a new page starts and the captions are drawn again on it.
 */
#include "events/widgets/CallListPrint.h"

#include "print/PrinterChoice.h"

#include <QPainter>
#include <QPrinter>

#include <array>

namespace {

constexpr int kColumns = 5;
// The share of the line each column takes; the notes get the most.
constexpr std::array<double, kColumns> kWidths = {0.14, 0.22, 0.18, 0.12, 0.34};
const std::array<QString, kColumns> kCaptions = {"日期", "姓名", "电话", "事件", "备注"};

std::array<QString, kColumns> LineTexts(const UpcomingEvent& event) {
    // A phone stored as "-" prints as an empty cell.
    return {event.occurrence.date.toString("M月d日"), CoupleText(event),
            event.phone == "-" ? QString() : event.phone, event.name, QString()};
}

// Draws one line of cells with their frames at `top`.
void DrawLine(QPainter& painter, const std::array<QString, kColumns>& texts, double top, double height) {
    const double width = painter.viewport().width();
    double left = 0;
    for (int c = 0; c < kColumns; ++c) {
        const QRectF cell(left, top, width * kWidths[size_t(c)], height);
        painter.drawRect(cell);
        // The text is inset from the left frame by a quarter of the line height, e.g. 10 on a
        // 40-high line.
        painter.drawText(cell.adjusted(height / 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         texts[size_t(c)]);
        left += cell.width();
    }
}

} // namespace

namespace CallListPrint {

bool Print(QWidget* owner, const std::vector<UpcomingEvent>& events) {
    const std::unique_ptr<QPrinter> printer = PrinterChoice::Choose(owner);
    if (!printer)
        return false;
    QPainter painter;
    if (!painter.begin(printer.get()))
        return false;
    const double lineHeight = painter.fontMetrics().height() * 2.0;
    const double pageHeight = painter.viewport().height();
    double top = 0;
    DrawLine(painter, kCaptions, top, lineHeight);
    for (const UpcomingEvent& event : events) {
        top += lineHeight;
        // Checked before drawing. With a 1000-high page and 40-high lines, a line at top 960 ends
        // at 1000 and still fits; one at 1000 goes to a new page.
        if (top + lineHeight > pageHeight) {
            if (!printer->newPage())
                return false;
            top = 0;
            DrawLine(painter, kCaptions, top, lineHeight);
            top += lineHeight;
        }
        DrawLine(painter, LineTexts(event), top, lineHeight);
    }
    return painter.end();
}

} // namespace CallListPrint
