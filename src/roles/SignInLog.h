#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class CAccessDb;

// The log of logins and logouts: who, at which computer, when, and whether the login succeeded.
// Written through the connection, so the mirror keeps it too.
class SignInLog {
  public:
    inline static const QString kLogin = QStringLiteral("登录");
    inline static const QString kLogout = QStringLiteral("退出");
    // What the user page shows of it.
    static constexpr int kShown = 1000;

    struct Entry {
        QString time; // "2026-12-17 06:30:00", the desk's local time
        QString user;
        QString desk;
        QString action;
        bool success;
    };

    explicit SignInLog(CAccessDb& db) : m_db(db) {}

    bool Record(const QString& user, const QString& action, bool success,
                const QDateTime& when = QDateTime::currentDateTime());
    // The newest entries first; nullopt when the database failed.
    std::optional<QList<Entry>> Newest(int count = kShown);

  private:
    CAccessDb& m_db;
};
