#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A program's desktop entry (a .desktop file of the freedesktop.org menu): what the desktop
// starts for it, and whether it runs in a terminal.
class DesktopEntry {
  public:
    // The entry of the desktop id (for example "firefox-esr.desktop") in the applications folders
    // of XDG_DATA_HOME and XDG_DATA_DIRS; nothing when there is none, it is hidden or it starts
    // nothing.
    static std::optional<DesktopEntry> Find(const QString& desktopId);
    // The entry in the file; nothing as for Find.
    static std::optional<DesktopEntry> Read(const QString& path);

    bool Terminal() const { return m_terminal; }
    // The program and its arguments that open `file`, the Exec line's field codes replaced; a
    // line without one gets the file at the end, as xdg-open gives it.
    QStringList CommandFor(const QString& file) const;

  private:
    explicit DesktopEntry(const QString& path) : m_path(path) {}

    QString m_path;
    QString m_exec;
    QString m_name;
    QString m_icon;
    bool m_terminal = false;
};
