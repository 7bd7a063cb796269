#pragma once

#include "print/LabelSheet.h"

#include <QDialog>

class QLabel;
class SheetPicture;

// Asks where on the first sheet printing starts, so that a partly used sheet is used up.
class StartPositionDlg : public QDialog {
    Q_OBJECT
  public:
    StartPositionDlg(const LabelSheet& sheet, int labels, QWidget* owner = nullptr);

    // The first free label, 0-based, row by row.
    int Start() const;
    SheetPicture* Picture() const { return m_picture; }

  private:
    void ShowStart();

    LabelSheet m_sheet;
    int m_labels;
    SheetPicture* m_picture;
    QLabel* m_staticStart;
};
