#pragma once

#include "print/LabelSheet.h"

#include <QWidget>

// A small picture of a label sheet on which the user clicks the first free label of a partly used
// sheet: the labels before it are shown as used (grey), the chosen one framed.
class SheetPicture : public QWidget {
    Q_OBJECT
  public:
    explicit SheetPicture(const LabelSheet& sheet, QWidget* parent = nullptr);

    int Start() const { return m_start; }
    void SetStart(int position);
    // The picture's rectangle of a position on the sheet (0-based, row by row).
    QRect PositionRect(int position) const;

  signals:
    void StartChanged(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    double Scale() const;

    LabelSheet m_sheet;
    int m_start = 0;
};
