#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QPushButton;

// Shown when a save finds that another desk stored the record since the editor read it: each
// field in which the two differ, with the other desk's value beside this desk's, and a choice per
// field (this desk's by default). The user either saves the chosen values or takes the other
// desk's record as it is; there is no way out without deciding, so no change is dropped
// unseen.
class CConflictDlg : public QDialog {
    Q_OBJECT
  public:
    // The results of exec().
    enum Outcome { SaveChosen = 1, TakeTheirs = 2 };

    // `captions`, `theirs` and `own` name and hold the same fields in the same order.
    CConflictDlg(const QStringList& captions, const QStringList& theirs, const QStringList& own,
                 QWidget* parent = nullptr);

    // For each field, the value chosen; fields that do not differ keep theirs (which is also own).
    QStringList ChosenValues() const;
    // The fields that differ, as indexes into the lists given.
    const QList<int>& DifferingFields() const { return m_fields; }

    // Neither Enter nor Esc nor the close box decides for the user.
    void accept() override {}
    void reject() override {}

  private:
    QStringList m_theirs;
    QStringList m_own;
    QList<int> m_fields;
    QList<QButtonGroup*> m_choices; // one per differing field: button 0 theirs, 1 own
    QPushButton* m_buttonSaveChosen;
    QPushButton* m_buttonTakeTheirs;
};
