#include "presence/core/EditorName.h"

#include <QUrl>

namespace EditorName {

namespace {

// Unlike the desks' own connections ("lumestra <desk>"), which count as desks of their own.
const QByteArray kPrefix = "lumestra-editor ";

} // namespace

QByteArray ApplicationName(const QString& user) {
    QString name = user;
    QByteArray encoded = QUrl::toPercentEncoding(name);
    while (kPrefix.size() + encoded.size() > kMaxBytes) {
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
        encoded = QUrl::toPercentEncoding(name);
    }
    return kPrefix + encoded;
}

std::optional<QString> User(const QString& applicationName) {
    if (!applicationName.startsWith(QString::fromLatin1(kPrefix)))
        return std::nullopt;
    return QUrl::fromPercentEncoding(applicationName.mid(kPrefix.size()).toLatin1());
}

} // namespace EditorName
