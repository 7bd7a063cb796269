#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStringList>

class QPaintDevice;

// One line of a label as it is drawn.
struct FittedLine {
    QString text;
    QFont font;
    double height = 0; // line spacing in device pixels
};

// Fits a label's lines into a box on a device: the lines share `font`'s size while they all fit,
// a line too wide is made smaller down to `minPointSize`, and one still too wide at that size is cut
// with "…". Lines that do not fit below each other even at the smallest size are left out from the
// bottom, the last one kept ending with "…". Nothing drawn as fitted reaches beyond the box.
class LabelTextFit {
  public:
    LabelTextFit(QFont font, double minPointSize, QPaintDevice* device);

    QList<FittedLine> Fit(const QStringList& lines, QSizeF box) const;

  private:
    QFont SizedFont(double pointSize) const;
    double LineHeight(double pointSize) const;
    double Width(const QString& text, double pointSize) const;
    FittedLine FitWidth(const QString& line, double pointSize, double width) const;

    QFont m_font;
    double m_minPointSize;
    QPaintDevice* m_device;
};
