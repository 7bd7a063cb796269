#pragma once

#include <QPainter>
#include <QPoint>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// The printing of one job of address labels: asks the user for a printer, runs the job and its
// pages, and draws one-line texts at positions given in points, in the printer's default font.
// Results follow the printer's conventions: 0 done, -1 refused.
class CLabelPrinter {
  public:
    explicit CLabelPrinter(QWidget* owner = nullptr);
    ~CLabelPrinter();
    CLabelPrinter(const CLabelPrinter&) = delete;
    CLabelPrinter& operator=(const CLabelPrinter&) = delete;

    // Shows the print dialog; -1 when it was cancelled or the chosen printer cannot be used.
    int BeginPrint();
    // -1 when the printer cannot start the job (an output file that cannot be written); every
    // page of such a job is then refused.
    int StartDoc();
    int StartPage();
    // Draws `text` with its top-left corner at `points`; nothing when the page was refused.
    int PrintText(const QString& text, QPoint points);
    void EndPage();
    int EndDoc();

  private:
    QWidget* m_owner;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_pagesStarted = 0;
    bool m_pageRefused = false;
    int m_dpiX = 0;
    int m_dpiY = 0;
    int m_ascent = 0; // of the default font, in device pixels
};
