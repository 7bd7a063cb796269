#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One desktop program that shows the date and time settings, with its arguments.
struct DateTimeProgram {
    QString program;
    QStringList arguments;
};

// Opens the desktop's date and time settings, so that a wrong computer clock can be put right
// before dates are typed. The candidates are tried in order; the first one found on PATH that
// starts wins.
class DateTimeSettings {
  public:
    // The settings programs of the common Linux desktops.
    DateTimeSettings();
    explicit DateTimeSettings(QList<DateTimeProgram> candidates);

    // True when a program was started; otherwise the failure message has been shown.
    bool Open(QWidget* owner) const;

    static QList<DateTimeProgram> DesktopPrograms();

  private:
    QList<DateTimeProgram> m_candidates;
};
