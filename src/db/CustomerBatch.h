#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Changes of many customer records that make one step of the history (an import, or the undoing
// of one). Values are in the order of CustomerTable::StoredColumnNames().
struct CustomerBatch {
    struct Change {
        std::int64_t record = 0;
        QStringList before;
        QStringList after;
    };

    QString action; // the history rows' action
    QString step;   // the history step's id; a new one when empty
    std::vector<QStringList> inserts;
    std::vector<Change> updates;
    std::vector<std::int64_t> removals; // removed for good, not into the trash

    qsizetype Size() const { return qsizetype(inserts.size() + updates.size() + removals.size()); }
};
