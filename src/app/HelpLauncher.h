#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Shows the help page: in the desktop's default web browser when that is a graphical program,
// else in a window of the program. A browser that runs in a terminal (lynx, w3m) is never
// started: without a terminal it shows nothing and keeps running unseen. The default browser is
// the program xdg-mime names for HTML pages, or else for web addresses. A missing page shows
// nothing.
class HelpLauncher final : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kMimeQuery = "xdg-mime";

    explicit HelpLauncher(QWidget* owner);

    void Open(const QString& page);
    // The program's own help window; null until it was needed.
    QDialog* Window() const { return m_window; }

  private:
    // Asks xdg-mime for the default program of the first of `types`; the answer is watched, not
    // waited for.
    void AskForBrowser(const QString& page, QStringList types);
    // The page in the browser the desktop id names, or in the help window when it cannot be.
    void OpenWith(const QString& page, const QString& desktopId);
    void ShowInWindow(const QString& page);

    QWidget* m_owner;
    QPointer<QDialog> m_window;
};
