#pragma once

#include <QList>
#include <QPointF>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <ostream>
#include <stdexcept>

// A word of a PDF page as poppler's pdftotext reads it back: the left edge of its first glyph and
// the top of its line box, in points from the top-left corner of the page.
struct PdfWord {
    double x = 0;
    double y = 0;
    double right = 0;
    QString text;
    double bottom = 0;
};
using PdfPage = QList<PdfWord>;

inline void PrintTo(const PdfWord& w, std::ostream* os) {
    *os << '"' << w.text.toStdString() << "\" at (" << w.x << ", " << w.y << ")";
}

// Words in reading order: lines top to bottom (words less than 5 points apart in height share a
// line, as texts in different fonts on one line do), each line left to right.
inline void SortIntoLines(PdfPage& words) {
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.y < b.y; });
    for (auto line = words.begin(); line != words.end();) {
        const auto end =
            std::find_if(line, words.end(), [&](const PdfWord& w) { return w.y - line->y >= 5; });
        std::sort(line, end, [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
        line = end;
    }
}

// The words of every page of a PDF file in reading order. Text is folded to NFKC: Qt's PDF writer
// names a glyph that a CJK font shares between an ideograph and its Kangxi radical form by the
// radical.
inline QList<PdfPage> ReadPdfWords(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        throw std::runtime_error("pdftotext failed on " + path.toStdString());
    QList<PdfPage> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append(PdfPage());
        } else if (xml.name() == u"word") {
            const auto attributes = xml.attributes();
            PdfWord word{attributes.value("xMin").toDouble(),
                         attributes.value("yMin").toDouble(),
                         attributes.value("xMax").toDouble(),
                         {}};
            word.bottom = attributes.value("yMax").toDouble();
            word.text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            pages.last().append(word);
        }
    }
    if (xml.hasError())
        throw std::runtime_error("unreadable pdftotext output: " + xml.errorString().toStdString());
    for (PdfPage& page : pages)
        SortIntoLines(page);
    return pages;
}

// The top-left corner of a PDF printer's printable area on its page, in points: the printer's
// margins in whole device pixels at `dpi`.
inline QPointF PrintableOrigin(int dpi = 1200) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return QPointF(printer.pageLayout().paintRectPixels(dpi).topLeft()) * 72.0 / dpi;
}

// A printer that refuses to start its second page.
class RefusingPrinter : public QPrinter {
  public:
    RefusingPrinter() : QPrinter(QPrinter::HighResolution) {}
    bool newPage() override { return ++m_newPages == 1 ? false : QPrinter::newPage(); }

  private:
    int m_newPages = 0;
};
