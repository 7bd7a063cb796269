#pragma once

#include <QStringList>

#include <cstdint>
#include <random>

class DbConnection;

// Realistic customer records for demonstrations and benchmarks, the same for the same seed.
class Seeder {
  public:
    explicit Seeder(std::uint64_t seed) : m_random(seed) {}

    // The fifteen stored columns of one record, in the order of CustomerTable::StoredColumnNames().
    QStringList NextRecord();

    // Adds `count` records to 列表 in one transaction.
    bool AddRecords(DbConnection& connection, int count);

  private:
    int Below(int n) { return int(m_random() % std::uint64_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    QString Pick(const QStringList& choices) { return choices[Below(int(choices.size()))]; }
    QString Name();
    QString Phone();
    QString Address();
    QString Date();
    QString Birthday();
    QString Part(int value);

    std::mt19937_64 m_random;
};
