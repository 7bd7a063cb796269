#pragma once

#include "export/core/RecordExport.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

// "导出...": the file's format (a CSV text in GB18030 on request) and which rows go in, the
// selected ones or the whole list.
class CExportDlg : public QDialog {
    Q_OBJECT
  public:
    // `selected` of `listed` rows are selected; the selected rows are offered when there are any
    // and chosen when there are several.
    CExportDlg(int selected, int listed, QWidget* parent = nullptr);

    ExportFormat Format() const;
    bool Gb18030() const;
    bool SelectedOnly() const;

  private:
    QRadioButton* m_radXlsx;
    QRadioButton* m_radCsv;
    QRadioButton* m_radVcf;
    QCheckBox* m_chkGb18030;
    QRadioButton* m_radSelected;
    QRadioButton* m_radAll;
};
