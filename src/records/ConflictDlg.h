#pragma once

#include "records/RecordMerge.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QPushButton;

// Shown when a save finds that both this desk and another desk changed fields of the record
// since the editor read it, to different values: each such field with the value read, the other
// desk's and this desk's, and a choice per field that nothing makes in advance, so neither
// desk's change is undone unseen. Every other field is merged already. The user either saves
// once every field is chosen or takes the other desk's record as it is; there is no way out
// without deciding.
class CConflictDlg : public QDialog {
    Q_OBJECT
  public:
    // The results of exec().
    enum Outcome { SaveChosen = 1, TakeTheirs = 2 };

    // `captions`, `base`, `theirs` and `own` name and hold the same fields in the same order;
    // `merge` is their merge.
    CConflictDlg(const QStringList& captions, const RecordBase& base, const QStringList& theirs,
                 const QStringList& own, const RecordMerge& merge, QWidget* parent = nullptr);

    // The merged values with the value chosen in each field in conflict.
    QStringList ChosenValues() const;

    // Neither Enter nor Esc nor the close box decides for the user.
    void accept() override {}
    void reject() override {}

  private:
    void EnableSave();

    QStringList m_theirs;
    QStringList m_own;
    QStringList m_merged;
    QList<int> m_fields;
    QList<QButtonGroup*> m_choices; // one per field in conflict: button 0 theirs, 1 own
    QPushButton* m_buttonSaveChosen;
    QPushButton* m_buttonTakeTheirs;
};
