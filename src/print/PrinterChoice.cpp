#include "print/PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

// The system's print dialog. Printing into a PDF file stays offered: it is how a studio without a
// configured printer gets its labels. The job prints every page, once: the dialog's page range is
// not the program's to use, and its number of copies is put back to one.
class PrintDialogChooser final : public PrinterChooser {
  public:
    std::unique_ptr<QPrinter> Choose(QWidget* owner) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        printer->setCopyCount(1);
        return printer;
    }
};

PrinterChooser*& CurrentChooser() {
    static PrintDialogChooser dialog;
    static PrinterChooser* chooser = &dialog;
    return chooser;
}

} // namespace

namespace PrinterChoice {

std::unique_ptr<QPrinter> Choose(QWidget* owner) {
    return CurrentChooser()->Choose(owner);
}

} // namespace PrinterChoice

PdfPrinterChoice::PdfPrinterChoice(const QString& pdfPath,
                                   std::function<std::unique_ptr<QPrinter>()> makePrinter)
    : m_pdfPath(pdfPath), m_makePrinter(std::move(makePrinter)), m_previous(CurrentChooser()) {
    CurrentChooser() = this;
}

PdfPrinterChoice::~PdfPrinterChoice() {
    CurrentChooser() = m_previous;
}

std::unique_ptr<QPrinter> PdfPrinterChoice::Choose(QWidget*) {
    ++asked;
    if (m_pdfPath.isEmpty())
        return nullptr;
    auto printer = m_makePrinter ? m_makePrinter() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_pdfPath);
    return printer;
}
