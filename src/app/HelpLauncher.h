#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

// Shows the help page: in the desktop's browser through its URL opener (xdg-open), or, when
// that cannot start or finds no browser, in a window of the program. A missing page shows
// nothing.
class HelpLauncher final : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kOpener = "xdg-open";

    explicit HelpLauncher(QWidget* owner);

    void Open(const QString& page);
    // The program's own help window; null until it was needed.
    QDialog* Window() const { return m_window; }

  private:
    void ShowInWindow(const QString& page);

    QWidget* m_owner;
    QPointer<QDialog> m_window;
};
