#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// The database tool run as a user runs it: the real program, its exit code and what it wrote.
struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs lumestra-db with `typed` on its input, the database password (when given) and the server
// connection text (when given) in its environment; a server the test's own environment names
// never reaches it.
inline ToolResult RunTool(const QStringList& arguments, const QByteArray& typed = {},
                          const std::optional<QByteArray>& password = std::nullopt,
                          const QString& server = {}) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (password)
        environment.insert("LUMESTRA_DB_PASSWORD", *password);
    environment.remove("LUMESTRA_DB_URL");
    if (!server.isEmpty())
        environment.insert("LUMESTRA_DB_URL", server);
    tool.setProcessEnvironment(environment);
    tool.start(LUMESTRA_PROGRAM_DIR "/lumestra-db", arguments);
    tool.write(typed);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}
