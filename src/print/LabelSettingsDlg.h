#pragma once

#include "print/LabelSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

// The label settings of this computer: the layout of its label paper (the continuous layout of
// 每行打印条数, a common A4 sheet or one the user defines in millimetres), what a sheet's labels say,
// and the calibration of its printers.
class LabelSettingsDlg : public QDialog {
    Q_OBJECT
  public:
    explicit LabelSettingsDlg(QWidget* owner = nullptr);

    // Stores the shown settings and closes; a user-defined sheet off the paper is refused.
    void OnSave();

  private:
    QGroupBox* BuildSheetGroup();
    QGroupBox* BuildContentGroup();
    void Show(const LabelSettings& settings);
    void ShowSheet(const LabelSheet& sheet);
    // The shown layout's sheet; the fields' sheet for the user-defined layout.
    LabelSheet FieldSheet() const;
    LabelSettings Shown() const;
    void OnLayoutChanged();
    void Calibrate();
    void Inform(const QString& text);

    LabelSheet m_userDefined;
    QComboBox* m_comboLayout;
    QGroupBox* m_groupSheet = nullptr;
    QSpinBox* m_editRows = nullptr;
    QSpinBox* m_editColumns = nullptr;
    QList<QDoubleSpinBox*> m_sheetLengths; // width, height, left, top, gap across, gap down
    QComboBox* m_comboRecipient = nullptr;
    QCheckBox* m_checkPhone = nullptr;
    QPushButton* m_buttonCalibrate = nullptr;
};
