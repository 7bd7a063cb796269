/*
 * Keeps an ordered list of settings programs and starts the first that is found on PATH and
 * launches. The default constructor takes the DesktopPrograms list, and the other constructor
 * takes any list. Open shows a message only when every candidate has failed.
 */
#include "users/DateTimeSettings.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"

#include <QProcess>
#include <QStandardPaths>

DateTimeSettings::DateTimeSettings() : DateTimeSettings(DesktopPrograms()) {}

DateTimeSettings::DateTimeSettings(QList<DateTimeProgram> candidates) : m_candidates(std::move(candidates)) {}

QList<DateTimeProgram> DateTimeSettings::DesktopPrograms() {
    return {
        {"gnome-control-center", {"datetime"}},
        {"unity-control-center", {"datetime"}},
        {"kcmshell6", {"kcm_clock"}},
        {"kcmshell5", {"clock"}},
        {"systemsettings", {"kcm_clock"}},
        {"xfce4-datetime-settings", {}},
        {"time-admin", {}},
    };
}

bool DateTimeSettings::Open(QWidget* owner) const {
    for (const DateTimeProgram& candidate : m_candidates) {
        // An empty path means the program is not on PATH. A start that fails also falls through to
        // the next candidate.
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (!path.isEmpty() && QProcess::startDetached(path, candidate.arguments))
            return true;
    }
    // Reached when the list is empty or no candidate started.
    MessageService::Inform(owner, "获取系统shell失败，无法设置时间！", ProgramInfo::ProgramName());
    return false;
}
