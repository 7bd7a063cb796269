#pragma once

#include "duplicates/DuplicateMerge.h"

#include <QDialog>

class QButtonGroup;
class QRadioButton;
class QTableWidget;

// "合并": two records side by side, field by field; for each field the user chooses whose text
// the merged record keeps (the newer non-empty one is chosen at first), and which number it keeps.
class CMergeDlg : public QDialog {
    Q_OBJECT
  public:
    CMergeDlg(const MergeSide& first, const MergeSide& second, QWidget* parent = nullptr);

    // What the user chose: the merged values, the number kept and the number that goes.
    QStringList Values() const;
    QString KeptId() const;
    QString OtherId() const;

    QTableWidget* Fields() const { return m_tableFields; }
    // The choice of field `field` (stored order): 0 the first record's text, 1 the second's.
    QRadioButton* Choice(int field, int side) const;

  private:
    MergeSide m_first;
    MergeSide m_second;
    QTableWidget* m_tableFields;
    QList<QButtonGroup*> m_choices;
    QRadioButton* m_keepFirst;
    QRadioButton* m_keepSecond;
};
