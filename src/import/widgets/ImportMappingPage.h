#pragma once

#include "import/core/HeaderMapping.h"

#include <QWizardPage>

class ImportFilePage;
class QTableWidget;

// The wizard's second page: each column of the file with its header, its first value and the
// field it fills, found from the header and changeable; "不导入" leaves a column out.
class ImportMappingPage : public QWizardPage {
    Q_OBJECT
  public:
    ImportMappingPage(const ImportFilePage& file, QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override;
    QList<HeaderMapping::Target> Mapping() const;

  private:
    const ImportFilePage& m_file;
    QTableWidget* m_columns;
};
