/*
 * Reads freedesktop desktop entries and turns their Exec line into a program with arguments that
 * opens one file. Find looks the id up in the applications locations and passes the path to Read.
 * Read keeps only the keys of the [Desktop Entry] group and unescapes their values. CommandFor
 * then splits Exec into words and expands the field codes. An entry marked Hidden, or whose Exec
 * gives no words, is not returned.
 */
#include "app/DesktopEntry.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The escapes of a value: \s, \n, \t, \r and \\. Any other backslash belongs to the quoting of
// the Exec line and stays.
QString Unescaped(const QString& value) {
    // For "a\sb", the character 's' has index 0 in "sntr\\", so a space is added and the 's' is
    // skipped, giving "a b". For "a\qb", indexOf returns -1, so both the backslash and the 'q'
    // stay. A backslash at the very end also stays.
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype code =
            value[i] == '\\' && i + 1 < value.size() ? QStringLiteral("sntr\\").indexOf(value[i + 1]) : -1;
        if (code < 0) {
            text += value[i];
            continue;
        }
        text += QStringLiteral(" \n\t\r\\")[code];
        ++i;
    }
    return text;
}

// The Exec line's words: blanks separate them, double quotes keep blanks in one, and inside the
// quotes a backslash takes the next character as it is.
QStringList ExecWords(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    // Example: `app "my file" -x` gives the three words app, my file and -x.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // A quote starts a word even when the quotes are empty, so `""` yields one empty word.
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it, so it is added here.
    if (inWord)
        words << word;
    return words;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::Find(const QString& desktopId) {
    // An id containing a slash is refused, so only a plain file name is looked up.
    if (desktopId.isEmpty() || desktopId.contains('/'))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    return path.isEmpty() ? std::nullopt : Read(path);
}

std::optional<DesktopEntry> DesktopEntry::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry(path);
    bool hidden = false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            // Any other group header ends the main group, so keys under later groups (such as
            // desktop actions) are ignored.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Comment lines and lines without '=' are skipped. A repeated key overwrites the earlier
        // one. A localized key such as "Name[de]" does not equal "Name" and is ignored.
        if (!inMainGroup || line.startsWith('#') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = Unescaped(line.mid(equals + 1).trimmed());
        if (key == "Exec")
            entry.m_exec = value;
        else if (key == "Name")
            entry.m_name = value;
        else if (key == "Icon")
            entry.m_icon = value;
        else if (key == "Terminal")
            entry.m_terminal = value == "true";
        else if (key == "Hidden")
            hidden = value == "true";
    }
    if (hidden || ExecWords(entry.m_exec).isEmpty())
        return std::nullopt;
    return entry;
}

QStringList DesktopEntry::CommandFor(const QString& file) const {
    // %u and %U get the file as a fully encoded file URL; %f and %F get the plain path.
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QStringList command;
    bool fileGiven = false;
    for (const QString& word : ExecWords(m_exec)) {
        if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
            command << (word.endsWith('f', Qt::CaseInsensitive) ? file : url);
            fileGiven = true;
        } else if (word == "%i") {
            if (!m_icon.isEmpty())
                command << "--icon" << m_icon;
        } else if (word == "%c") {
            command << m_name;
        } else if (word == "%k") {
            // %k gives the path of the desktop file this entry was read from.
            command << m_path;
        } else {
            // %% is a percent sign; the other codes are out of use and stand for nothing.
            QString text;
            // Example: "50%%" becomes "50%", and "--x=%d" becomes "--x=". A word made only of
            // dropped codes adds nothing.
            for (qsizetype i = 0; i < word.size(); ++i) {
                if (word[i] != '%')
                    text += word[i];
                else if (i + 1 < word.size() && word[++i] == '%')
                    text += '%';
            }
            if (!text.isEmpty())
                command << text;
        }
    }
    // The Exec line had no file code, so the file is appended as the last argument.
    if (!fileGiven)
        command << file;
    return command;
}
