#pragma once

#include "print/LabelSheet.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

// The calibration of a printer for label sheets: how far its labels are moved right and down, kept
// by printer name, and a test page of the sheet's label outlines to check them against a sheet.
class CalibrationDlg : public QDialog {
    Q_OBJECT
  public:
    CalibrationDlg(const LabelSheet& sheet, QWidget* owner = nullptr);

    // Stores the shown offsets for the chosen printer; false, after saying so, when they cannot be.
    bool Store();
    // Stores the offsets and shows the test page in the print preview.
    void PrintTestPage();

  private:
    void ShowOffsets();

    LabelSheet m_sheet;
    QComboBox* m_comboPrinter;
    QDoubleSpinBox* m_editOffsetX;
    QDoubleSpinBox* m_editOffsetY;
};
