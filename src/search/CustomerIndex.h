#pragma once

#include "db/RecordReader.h"
#include "search/Pinyin.h"
#include "search/SearchText.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One record a search found: its texts in list order and the list columns a word was found in.
struct SearchHit {
    QStringList texts;
    quint16 marks = 0; // bit c: list column c
};

struct SearchResult {
    QList<SearchHit> hits; // the best first
    int total = 0;         // records found; `hits` holds at most the limit of them
};

// The customer records in a form a search reads quickly, in memory only. All records share one
// block of UTF-8: per record its 编号, then its fifteen searchable fields, each field's own text
// followed by the other forms a search looks in (SearchText::SearchForms). Bytes that valid
// UTF-8 never holds mark the ends (0xff after the 编号 and after each field, 0xfe before each
// further form), so a typed word can never be found across two of them. Fields are kept in the
// order a match counts for (names first), so the first place a word is found is its best one.
// A changed record is written again at the end and its old place counted as waste, which is
// given back once it is half the block.
class CustomerIndex {
  public:
    static constexpr int kMaxHits = 1000;

    // Adds a record whose 编号 is not yet in the index (building it).
    void Add(const RecordReader::Record& record);
    // Adds the record or replaces the one with its 编号.
    void Put(const RecordReader::Record& record);
    // Removes the records with these 编号, in one pass over the index.
    void Remove(const QStringList& ids);
    void Clear();
    // Gives back what the building left unused.
    void Squeeze();

    // The records that hold every word of `query`, best first: a word at the start of a text
    // before one inside it, a name before a phone number before an address and the rest; equal
    // ones newest first.
    SearchResult Search(const QString& query, int limit = kMaxHits) const;
    // The texts of the records with these 编号, in list order; none for a 编号 not in the index.
    std::vector<std::optional<QStringList>> Texts(const QStringList& ids) const;

    int Count() const { return m_live; }
    size_t MemoryBytes() const;

  private:
    struct Slot {
        std::uint32_t offset;
        std::uint32_t size;
        bool live;
    };

    int FindSlot(const QString& id) const;
    void Reserve();
    void Kill(int slot);
    void Compact();
    QStringList SlotTexts(int slot) const;
    std::string_view Record(int slot) const;

    std::string m_arena;
    std::vector<Slot> m_slots; // in the order of their records in m_arena
    size_t m_wasted = 0;
    int m_live = 0;
    bool m_squeezed = false;
    PinyinTable m_pinyin;
};
