/*
 * Grows a 1,000-record bench database past 100 MB by appending rows that hold only a long address,
 * once per process through a function-local static.
 */
#pragma once

#include "BenchDatabase.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"

#include <QFileInfo>

// The delivered database grown to 100 MB with long addresses, made once per benchmark program.
inline BenchDatabase& HundredMegabyteDatabase() {
    constexpr qint64 kDatabaseBytes = 100 * 1024 * 1024;
    static BenchDatabase db = [] {
        BenchDatabase grown(1000);
        SqlConnection connection;
        if (!connection.Open(grown.DbPath(), DatabasePassword()) || !connection.ExecuteNative("BEGIN"))
            throw std::runtime_error("cannot open the bench database");
        const QString address(20000, u'址');
        // Each 20,000-character address takes about 60 KB in UTF-8, so each committed batch of 100
        // rows adds some 6 MB, and the size is checked only after a commit.
        while (QFileInfo(grown.DbPath()).size() < kDatabaseBytes) {
            for (int i = 0; i < 100; ++i)
                connection.Execute("INSERT INTO 列表 (家庭地址) VALUES (?)", {address});
            connection.ExecuteNative("COMMIT; BEGIN");
        }
        connection.ExecuteNative("COMMIT");
        return grown;
    }();
    return db;
}
