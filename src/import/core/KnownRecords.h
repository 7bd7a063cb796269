#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class CAccessDb;

// The customer records an import meets, to find a row's couple among them: by any phone number
// (its digits, at least seven) or by both names. Records of the database have their numbers;
// records the import adds get a place after them as they are planned.
class KnownRecords {
  public:
    struct Record {
        std::int64_t id = 0; // 0: a record the import adds
        QStringList values;  // in the order of CustomerTable::StoredColumnNames()
    };

    // Reads every customer record; false when the connection failed (it has said why).
    bool Read(CAccessDb& db);
    // Adds a record, returning its place.
    qsizetype Add(Record record);

    // The place of the record `values` matches, if any.
    std::optional<qsizetype> Find(const QStringList& values) const;
    Record& At(qsizetype place) { return m_records[size_t(place)]; }

  private:
    void Index(qsizetype place);

    std::vector<Record> m_records;
    QHash<QString, qsizetype> m_byPhone;
    QHash<QString, qsizetype> m_byNames;
};
