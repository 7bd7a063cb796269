#pragma once

#include "print/LabelContent.h"
#include "print/LabelSheet.h"

#include <QList>

class QWidget;

// Labels on a sheet layout: the user clicks the first free label of the sheet, sees the job in the
// print preview with its page count and prints it from there.
class SheetLabelPrint {
  public:
    SheetLabelPrint(const LabelSheet& sheet, const LabelContent& content, QWidget* owner);

    void Print(const QList<LabelRecord>& records);

  private:
    LabelSheet m_sheet;
    LabelContent m_content;
    QWidget* m_owner;
};
