#include "print/LabelPrinter.h"

#include "print/LabelLayout.h"
#include "print/PrinterChoice.h"

#include <QPrinter>

CLabelPrinter::CLabelPrinter(QWidget* owner) : m_owner(owner) {}

CLabelPrinter::~CLabelPrinter() {
    if (m_painter.isActive())
        m_painter.end();
}

int CLabelPrinter::BeginPrint() {
    m_printer = PrinterChoice::Choose(m_owner);
    if (!m_printer || !m_printer->isValid()) {
        m_printer.reset();
        return -1;
    }
    return 0;
}

// The job's document name stays empty.
int CLabelPrinter::StartDoc() {
    if (!m_printer || !m_painter.begin(m_printer.get()))
        return -1;
    m_dpiX = m_printer->logicalDpiX();
    m_dpiY = m_printer->logicalDpiY();
    m_ascent = m_painter.fontMetrics().ascent();
    return 0;
}

// Starting the job has already started its first page; every further page is asked of the printer.
int CLabelPrinter::StartPage() {
    const bool started = m_painter.isActive() && (m_pagesStarted == 0 || m_printer->newPage());
    ++m_pagesStarted;
    m_pageRefused = !started;
    return started ? 0 : -1;
}

int CLabelPrinter::PrintText(const QString& text, QPoint points) {
    if (!m_pageRefused)
        m_painter.drawText(LabelLayout::PointsToPixels(points.x(), m_dpiX),
                           LabelLayout::PointsToPixels(points.y(), m_dpiY) + m_ascent, text);
    return 1;
}

// The printer closes a page when the next one starts or the job ends.
void CLabelPrinter::EndPage() {}

int CLabelPrinter::EndDoc() {
    return m_painter.isActive() && m_painter.end() ? 0 : -1;
}
