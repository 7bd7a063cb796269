#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The small prompt with which the settings pages ask for one short text (a receptionist's or a
// package's name) or a pair of them (a user's name and password, an old and a new password).
// Each field takes at most 10 GB18030 bytes; empty input is refused. A new password can be asked
// for twice: a third field repeats the second, and the prompt stays until both agree. The texts
// come back exactly as typed; checking and storing them is the caller's work.
class CNamePasswordDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kMaxBytes = 10;

    // fieldCount 1 shows the first field only; 2 or more shows both, the second masked.
    CNamePasswordDlg(const QString& label1, const QString& label2, const QString& caption,
                     const QString& okText, int fieldCount, QWidget* parent = nullptr);

    // Runs the prompt, each time starting from m_initial1 and m_initial2; Accepted or Rejected.
    int DoModal();

    // The execute button and Enter: refuses empty or too long input, otherwise ends with Accepted.
    void accept() override;

    QString m_initial1;
    QString m_initial2;
    bool m_maskFirst = false;
    // The label of a masked third field that must repeat the second; empty: no such field.
    QString m_repeatLabel;
    // The texts when the prompt was accepted.
    QString m_result1;
    QString m_result2;

  private:
    void OnInitDialog();
    // True when the field's text fits the limit; otherwise says so and puts the focus there.
    bool FitsLimit(QLineEdit* field);

    const int m_fieldCount;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;
    QLabel* m_labelFirst;
    QLineEdit* m_editFirst;
    QLabel* m_labelSecond;
    QLineEdit* m_editSecond;
    QLabel* m_labelRepeat;
    QLineEdit* m_editRepeat;
};
