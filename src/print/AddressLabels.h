#pragma once

#include "print/LabelContent.h"
#include "print/LabelLayout.h"

#include <QStringList>

#include <functional>
#include <optional>

class CAccessDb;
class CLabelPrinter;
class CRecordList;
class QWidget;

// The main window's command "打印家庭地址(&P)": the home address (list column 3) of every selected
// row of the record list, in list order, printed as a grid of one-line labels with the number of
// labels per row stored in 系统设置. That layout stays the default; a label sheet chosen in the
// settings prints names, address and phone on its labels, starting on a used sheet, after a preview.
class AddressLabelPrint {
  public:
    // `openMainDatabase` opens the connection on the customer database again (1 when done).
    AddressLabelPrint(CAccessDb& db, const CRecordList& list, std::function<int()> openMainDatabase,
                      QWidget* owner);
    // For records chosen elsewhere than in the record list.
    AddressLabelPrint(CAccessDb& db, std::function<int()> openMainDatabase, QWidget* owner);

    // The selected rows of the record list.
    void PrintAddressLabels();
    // The labels of `records`, in their order, in the layout of this computer's label settings.
    void PrintLabels(const QList<LabelRecord>& records);

  private:
    void PrintContinuous(const QStringList& addresses);
    // The grid of the stored 每行打印条数; nothing when there is no settings row or it cannot be read.
    std::optional<LabelGrid> ReadGrid();
    QList<LabelRecord> SelectedRecords() const;

    CAccessDb& m_db;
    const CRecordList* m_list = nullptr;
    std::function<int()> m_openMainDatabase;
    QWidget* m_owner;
};

// Prints `texts` as labels of `grid` on a job that has been begun, and ends the job. Returns the
// number of pages that did not reach the printer.
int PrintLabelPages(CLabelPrinter& printer, const QStringList& texts, const LabelGrid& grid);
