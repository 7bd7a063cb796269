#pragma once

#include "Seeder.h"
#include "db/server/PgConnection.h"
#include "db/server/ServerSchema.h"
#include "support/PgTestServer.h"

#include <memory>
#include <stdexcept>

// A database of the test server with the program's tables and `records` seeded records, made once
// per benchmark program.
inline const PgTestDatabase& SeededServerDatabase(int records) {
    static const std::unique_ptr<PgTestDatabase> db = [records] {
        PgTestServer* server = PgTestServer::Instance();
        if (!server)
            throw std::runtime_error(PgTestServer::UnavailableReason().toStdString());
        auto made = server->NewDatabase();
        PgConnection connection;
        Seeder seeder(1);
        if (!made || !connection.Open(made->ConnectionText()) ||
            !connection.ExecuteNative(ServerSchema::CreateScript()) ||
            !seeder.AddRecords(connection, records) || !connection.ExecuteNative("ANALYZE"))
            throw std::runtime_error(connection.LastError().toStdString());
        return made;
    }();
    return *db;
}
