#pragma once

#include "import/core/SheetFile.h"

#include <QWizardPage>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The wizard's first page: the file chosen, a text file's encoding (detected, changeable) and the
// first rows as they read in it, so the user sees readable text before going on.
class ImportFilePage : public QWizardPage {
    Q_OBJECT
  public:
    explicit ImportFilePage(QWidget* parent = nullptr);

    bool isComplete() const override;
    const SheetFile& File() const { return m_file; }

  private:
    void Browse();
    void ReadFile(const QString& encoding);
    void ShowPreview();

    QLineEdit* m_path;
    QComboBox* m_encoding;
    QLabel* m_problem;
    QTableWidget* m_preview;
    SheetFile m_file;
};
