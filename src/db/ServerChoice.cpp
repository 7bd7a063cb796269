/*
 * Reads the server's connection text from the environment and turns it into libpq keyword pairs,
 * with a 10-second connect timeout and an application name that names the host and the process.
 */
#include "db/ServerChoice.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace ServerChoice {

QString ConnectionText() {
    return qEnvironmentVariable("LUMESTRA_DB_URL");
}

std::vector<std::pair<QByteArray, QByteArray>> Parameters(const QString& text) {
    const QByteArray desk = "lumestra " + QSysInfo::machineHostName().toUtf8() + ':' +
                            QByteArray::number(QCoreApplication::applicationPid());
    return {{"connect_timeout", "10"}, {"application_name", desk}, {"dbname", text.toUtf8()}};
}

} // namespace ServerChoice
