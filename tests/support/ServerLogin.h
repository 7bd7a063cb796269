#pragma once

#include "db/server/ServerSchema.h"
#include "support/EngineDatabase.h"
#include "support/PgTestServer.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

// A login of the server that `lumestra-db grant --as` made a member of a group role (dropped at
// the end).
class ServerLogin {
  public:
    static constexpr const char* kPassword = "desk password";

    ServerLogin(const EngineDatabase& server, const QString& groupRole)
        : m_server(server), m_client(server.Source().server),
          m_name("desk_" + QString::number(QRandomGenerator::global()->generate())) {
        EXPECT_TRUE(m_client.Exec(ServerSchema::DesksRoleScript() +
                                  QString("CREATE ROLE %1 LOGIN PASSWORD '%2'; GRANT %3 TO %1")
                                      .arg(m_name, kPassword, groupRole)))
            << m_client.Error().toStdString();
    }
    ~ServerLogin() { m_client.Exec("DROP ROLE " + m_name); }

    // The database's connection text for the login.
    QString Text() const {
        QUrl url(m_server.Source().server);
        QUrlQuery query(url);
        query.removeQueryItem("user");
        query.addQueryItem("user", m_name);
        url.setQuery(query);
        return url.toString();
    }

  private:
    const EngineDatabase& m_server;
    PgTestClient m_client;
    const QString m_name;
};
