#pragma once

#include "support/EngineDatabase.h"

#include <QList>
#include <QStringList>

// What every copy of the data keeps in a side table: the server's database, or the encrypted
// file and its mirror, each read apart, rows in the order of `order`, each row the `columns`.
inline QList<QList<QStringList>> CopiesOf(const EngineDatabase& db, Engine engine, const QString& table,
                                          const QStringList& columns, const QString& order) {
    const QString sql = "SELECT * FROM " + table + " ORDER BY " + order;
    const auto rows = [&](const auto& column) {
        QList<QStringList> result;
        for (const QString& name : columns) {
            const QStringList values = column(name);
            for (qsizetype r = 0; r < values.size(); ++r) {
                if (result.size() <= r)
                    result.append(QStringList());
                result[r].append(values[r]);
            }
        }
        return result;
    };
    if (engine == Engine::Server)
        return {rows([&](const QString& name) { return db.Column(sql, name); })};
    QList<QList<QStringList>> copies;
    for (const QString& path : {db.Files().DbPath(), db.Files().MirrorPath()})
        copies.append(rows([&](const QString& name) { return db.Files().Column(path, sql, name); }));
    return copies;
}
