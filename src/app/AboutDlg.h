#pragma once

#include <QDialog>

class QLabel;

// "关于 Lumestra": the program's logo (light or grey, as the look), its name and the maker's lines.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(bool networkKeyPresent, QWidget* parent = nullptr);

    QLabel* m_logoLight; // picture 1027
    QLabel* m_logoGrey;  // picture 1026
};
