#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The name a desk's presence connection goes by on the server, which carries the name of the
// program's user to the other desks. The server keeps only printable ASCII of at most 63 bytes
// there, so the user's name goes percent-encoded, shortened by whole characters when too long.
namespace EditorName {

inline constexpr int kMaxBytes = 63;

QByteArray ApplicationName(const QString& user);
// The user a presence connection's name carries; no value for any other connection's name.
std::optional<QString> User(const QString& applicationName);

} // namespace EditorName
