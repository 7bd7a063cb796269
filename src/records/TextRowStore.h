#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Rows of a fixed number of texts, all in one block of UTF-8: a row costs its texts' bytes, one
// end mark per text and four bytes for its place, where a row of its own heap strings would cost
// twice that and more. A row is named by a number that stays its own while it lives; a changed
// row is written again at the end and its old place counted as waste, which is given back once
// it is half the block. Texts become QStrings only when read.
class TextRowStore {
  public:
    using RowId = std::uint32_t;

    explicit TextRowStore(int columns);

    // Texts beyond the columns are left out, missing ones are empty.
    RowId Add(const QStringList& texts);
    void Replace(RowId id, const QStringList& texts);
    void Remove(RowId id);
    void Clear();
    // Gives back the room a fill reserved beyond its rows.
    void Squeeze();

    QString Text(RowId id, int column) const;
    QStringList Texts(RowId id) const;

    int Columns() const { return m_columns; }
    size_t MemoryBytes() const;
    size_t WastedBytes() const { return m_wasted; }

  private:
    static constexpr std::uint32_t kUnused = 0xffffffff;

    std::uint32_t Append(const QStringList& texts);
    std::string_view Row(RowId id) const;
    void Compact();

    int m_columns;
    std::string m_bytes;
    std::vector<std::uint32_t> m_starts; // by RowId; kUnused for a number free to take
    std::vector<RowId> m_unused;
    size_t m_wasted = 0;
};
