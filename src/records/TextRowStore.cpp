/*
 * Stores rows of texts packed into one string: each text is UTF-8 followed by a 0xFF end mark, and
 * m_starts maps a RowId to its row's byte offset. Reading a text scans end marks from the row's
 * start. Replace and Remove write nothing in place; they count the old bytes as waste and compact
 * once the waste passes half the block. Removed ids go to m_unused and are handed out again by
 * Add, newest first.
 */
#include "records/TextRowStore.h"

#include <QStringEncoder>

namespace {

// Valid UTF-8 never holds this byte, so it can end a text without any escaping.
constexpr char kTextEnd = '\xff';

// The text starting at `from`, up to its end mark.
std::string_view TextAt(std::string_view row, size_t from) {
    const size_t end = row.find(kTextEnd, from);
    return row.substr(from, end - from);
}

} // namespace

TextRowStore::TextRowStore(int columns) : m_columns(columns) {}

TextRowStore::RowId TextRowStore::Add(const QStringList& texts) {
    const std::uint32_t start = Append(texts);
    if (!m_unused.empty()) {
        const RowId id = m_unused.back();
        m_unused.pop_back();
        m_starts[id] = start;
        return id;
    }
    m_starts.push_back(start);
    return RowId(m_starts.size() - 1);
}

void TextRowStore::Replace(RowId id, const QStringList& texts) {
    // An id out of range or already removed is ignored.
    if (id >= m_starts.size() || m_starts[id] == kUnused)
        return;
    m_wasted += Row(id).size();
    m_starts[id] = Append(texts);
    // m_bytes.size() still includes the waste: with 1000 bytes, 501 wasted bytes start a
    // compaction.
    if (m_wasted > m_bytes.size() / 2)
        Compact();
}

void TextRowStore::Remove(RowId id) {
    if (id >= m_starts.size() || m_starts[id] == kUnused)
        return;
    m_wasted += Row(id).size();
    m_starts[id] = kUnused;
    m_unused.push_back(id);
    if (m_wasted > m_bytes.size() / 2)
        Compact();
}

// Assigning an empty value would keep the capacity; swapping with one gives it back.
void TextRowStore::Clear() {
    std::string().swap(m_bytes);
    std::vector<std::uint32_t>().swap(m_starts);
    std::vector<RowId>().swap(m_unused);
    m_wasted = 0;
}

void TextRowStore::Squeeze() {
    // Only the block and the start table are trimmed.
    m_bytes.shrink_to_fit();
    m_starts.shrink_to_fit();
}

QString TextRowStore::Text(RowId id, int column) const {
    if (id >= m_starts.size() || m_starts[id] == kUnused || column < 0 || column >= m_columns)
        return {};
    const std::string_view row = Row(id);
    size_t from = 0;
    // Column c starts after the c-th end mark of the row.
    for (int c = 0; c < column; ++c)
        from = row.find(kTextEnd, from) + 1;
    const std::string_view text = TextAt(row, from);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList TextRowStore::Texts(RowId id) const {
    QStringList texts;
    texts.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        texts.append(Text(id, c));
    return texts;
}

size_t TextRowStore::MemoryBytes() const {
    // RowId is also 32 bits, so both tables are counted at four bytes per entry.
    return m_bytes.capacity() + (m_starts.capacity() + m_unused.capacity()) * sizeof(std::uint32_t);
}

std::uint32_t TextRowStore::Append(const QStringList& texts) {
    const size_t start = m_bytes.size();
    // requiredSpace is an upper bound, so the block grows by that much plus the mark and is then
    // cut back to the bytes actually written. The write pointer is taken after the resize, because
    // the resize may move the buffer.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    for (int c = 0; c < m_columns; ++c) {
        const QString text = texts.value(c);
        const size_t at = m_bytes.size();
        m_bytes.resize(at + size_t(utf8.requiredSpace(text.size())) + 1);
        char* const end = utf8.appendToBuffer(m_bytes.data() + at, text);
        *end = kTextEnd;
        m_bytes.resize(size_t(end + 1 - m_bytes.data()));
    }
    return std::uint32_t(start);
}

std::string_view TextRowStore::Row(RowId id) const {
    // A row's length is not stored; it ends after the m_columns-th end mark from its start.
    const std::string_view rest = std::string_view(m_bytes).substr(m_starts[id]);
    size_t end = 0;
    for (int c = 0; c < m_columns; ++c)
        end = rest.find(kTextEnd, end) + 1;
    return rest.substr(0, end);
}

// Row numbers stay; only where their texts stand changes.
void TextRowStore::Compact() {
    std::string bytes;
    bytes.reserve(m_bytes.size() - m_wasted);
    // Rows are copied in RowId order. Row() still reads the old m_bytes, which is replaced only
    // after the loop.
    for (std::uint32_t& start : m_starts) {
        if (start == kUnused)
            continue;
        const std::string_view row = Row(RowId(&start - m_starts.data()));
        start = std::uint32_t(bytes.size());
        bytes += row;
    }
    m_bytes = std::move(bytes);
    m_wasted = 0;
}
