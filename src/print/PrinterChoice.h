#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// Where a printer comes from: the system's print dialog in the program, a PDF file in tests.
class PrinterChooser {
  public:
    virtual ~PrinterChooser() = default;
    // The printer the user chose, or nothing when the choice was cancelled.
    virtual std::unique_ptr<QPrinter> Choose(QWidget* owner) = 0;
};

namespace PrinterChoice {

std::unique_ptr<QPrinter> Choose(QWidget* owner);

} // namespace PrinterChoice

// Takes the place of the print dialog while it lives: each choice is answered with a PDF printer
// writing to `pdfPath` (made by `makePrinter` when given), or cancelled when `pdfPath` is empty.
class PdfPrinterChoice final : public PrinterChooser {
  public:
    explicit PdfPrinterChoice(const QString& pdfPath,
                              std::function<std::unique_ptr<QPrinter>()> makePrinter = {});
    ~PdfPrinterChoice() override;
    PdfPrinterChoice(const PdfPrinterChoice&) = delete;
    PdfPrinterChoice& operator=(const PdfPrinterChoice&) = delete;

    std::unique_ptr<QPrinter> Choose(QWidget* owner) override;

    int asked = 0; // how many times a printer was asked for

  private:
    QString m_pdfPath;
    std::function<std::unique_ptr<QPrinter>()> m_makePrinter;
    PrinterChooser* m_previous;
};
