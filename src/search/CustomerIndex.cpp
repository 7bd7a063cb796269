#include "search/CustomerIndex.h"

#include "db/core/CustomerFields.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace CustomerTable;

namespace {

constexpr char kFieldEnd = '\xff';
constexpr char kFormStart = '\xfe';
constexpr int kFields = COLUMN_COUNT - 1;

// The searchable fields in the order a match counts for, with their rank (lower is better).
struct IndexedField {
    ListColumn column;
    int rank;
    SearchText::FieldKind kind;
};
constexpr SearchText::FieldKind KindOf(CustomerFields::SearchAs searchAs) {
    switch (searchAs) {
    case CustomerFields::SearchAs::Name:
        return SearchText::FieldKind::Name;
    case CustomerFields::SearchAs::Phone:
        return SearchText::FieldKind::Phone;
    case CustomerFields::SearchAs::Plain:
        break;
    }
    return SearchText::FieldKind::Plain;
}
// The searched fields by rank, fields of one rank in list order.
constexpr std::array<IndexedField, kFields> SearchOrder() {
    std::array<IndexedField, kFields> order{};
    size_t next = 0;
    for (int rank = 0; next < order.size(); ++rank)
        for (const CustomerFields::Field& field : CustomerFields::kFields)
            if (field.searchRank == rank)
                order[next++] = {field.column, rank, KindOf(field.searchAs)};
    return order;
}
constexpr std::array<IndexedField, kFields> kOrder = SearchOrder();

// Where a word was found best in one record: the field (its place in kOrder) and whether at the
// start of one of its forms.
struct Place {
    int field;
    bool atStart;
    int Score() const { return kOrder[size_t(field)].rank * 2 + (atStart ? 0 : 1); }
};

bool StartsAForm(std::string_view segment, std::string_view form) {
    for (size_t start = 0; start != std::string_view::npos;) {
        if (segment.substr(start).starts_with(form))
            return true;
        start = segment.find(kFormStart, start);
        if (start != std::string_view::npos)
            ++start;
    }
    return false;
}

// How many field ends the bytes hold, counted sixteen at a time: a hit may lie deep in a record.
int CountFieldEnds(std::string_view bytes) {
    int count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Each of sixteen byte counters takes one end per step (a match compares as -1); they are
    // summed before any can overflow.
    const __m128i end = _mm_set1_epi8(kFieldEnd);
    while (i + 16 <= bytes.size()) {
        __m128i counters = _mm_setzero_si128();
        for (int step = 0; step < 255 && i + 16 <= bytes.size(); ++step, i += 16)
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)), end));
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < bytes.size(); ++i)
        count += bytes[i] == kFieldEnd;
    return count;
}

// The place of a form found at `hit` of a record's fields. A form at the start of the field or of
// one of its forms needs no further look.
Place PlaceOf(std::string_view fields, size_t hit, std::string_view form) {
    const int field = CountFieldEnds(fields.substr(0, hit));
    const void* lastEnd = memrchr(fields.data(), kFieldEnd, hit);
    const size_t segmentStart = lastEnd ? size_t(static_cast<const char*>(lastEnd) - fields.data()) + 1 : 0;
    if (hit == segmentStart || fields[hit - 1] == kFormStart)
        return {field, true};
    const size_t segmentEnd = fields.find(kFieldEnd, hit);
    return {field, StartsAForm(fields.substr(segmentStart, segmentEnd - segmentStart), form)};
}

// The first place of `form` in `text`. Every keystroke looks through the whole index, so this
// compares sixteen places at once by the form's first and last byte and checks the rest only
// where both agree.
const char* Find(std::string_view text, std::string_view form) {
#if defined(__SSE2__)
    const size_t k = form.size();
    if (k >= 2 && text.size() >= k + 15) {
        const __m128i first = _mm_set1_epi8(form.front());
        const __m128i last = _mm_set1_epi8(form.back());
        size_t i = 0;
        for (; i + k + 15 <= text.size(); i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + k - 1));
            for (auto mask = unsigned(
                     _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
                 mask != 0; mask &= mask - 1) {
                const char* at = text.data() + i + size_t(std::countr_zero(mask));
                if (std::memcmp(at + 1, form.data() + 1, k - 2) == 0)
                    return at;
            }
        }
        text.remove_prefix(i);
    }
#endif
    return static_cast<const char*>(memmem(text.data(), text.size(), form.data(), form.size()));
}

std::optional<Place> FindForm(std::string_view fields, std::string_view form) {
    if (form.empty())
        return std::nullopt;
    const char* hit = Find(fields, form);
    if (!hit)
        return std::nullopt;
    return PlaceOf(fields, size_t(hit - fields.data()), form);
}

std::optional<Place> FindWord(std::string_view fields, const SearchText::Word& word) {
    const std::optional<Place> text = FindForm(fields, word.text);
    const std::optional<Place> digits = FindForm(fields, word.digits);
    if (!text || !digits)
        return text ? text : digits;
    return text->Score() <= digits->Score() ? text : digits;
}

void AppendText(std::string& arena, std::string_view text) {
    // A text with these bytes is not valid UTF-8; they are left out so the marks stay unique.
    for (char c : text)
        if (c != kFieldEnd && c != kFormStart)
            arena += c;
}

std::string_view IdOf(std::string_view record) {
    // A few digits: looked at byte by byte.
    size_t size = 0;
    while (size < record.size() && record[size] != kFieldEnd)
        ++size;
    return record.substr(0, size);
}

QByteArray Bytes(std::string_view text) {
    return QByteArray::fromRawData(text.data(), qsizetype(text.size()));
}

qint64 IdNumber(std::string_view id) {
    qint64 number = 0;
    for (char digit : id)
        number = number * 10 + (digit - '0');
    return number;
}

struct Candidate {
    int score;
    qint64 id;
    int slot;
    quint16 marks;
};

// The record when it holds every word, scored by where; `lead`'s place may be known already.
std::optional<Candidate> Evaluate(std::string_view id, std::string_view fields, int slot,
                                  const std::vector<SearchText::Word>& words, const SearchText::Word* lead,
                                  std::optional<Place> leadPlace) {
    Candidate candidate{0, IdNumber(id), slot, 0};
    for (const SearchText::Word& word : words) {
        const std::optional<Place> place = &word == lead && leadPlace ? leadPlace : FindWord(fields, word);
        if (!place)
            return std::nullopt;
        candidate.score += place->Score();
        candidate.marks |= quint16(1u << kOrder[size_t(place->field)].column);
    }
    return candidate;
}

} // namespace

void CustomerIndex::Put(const RecordReader::Record& record) {
    const int old = FindSlot(QString::fromUtf8(record[COL_ID].data(), qsizetype(record[COL_ID].size())));
    if (old >= 0)
        Kill(old);
    Add(record);
}

void CustomerIndex::Add(const RecordReader::Record& record) {
    Reserve();
    const size_t start = m_arena.size();
    AppendText(m_arena, record[COL_ID]);
    m_arena += kFieldEnd;
    for (const IndexedField& field : kOrder) {
        const std::string_view text = record[size_t(field.column)];
        AppendText(m_arena, text);
        for (const std::string& form : SearchText::SearchForms(text, field.kind, m_pinyin)) {
            m_arena += kFormStart;
            AppendText(m_arena, form);
        }
        m_arena += kFieldEnd;
    }
    m_slots.push_back({std::uint32_t(start), std::uint32_t(m_arena.size() - start), true});
    ++m_live;
    if (m_wasted > m_arena.size() / 2)
        Compact();
}

void CustomerIndex::Remove(const QStringList& ids) {
    QSet<QByteArray> gone;
    for (const QString& id : ids)
        gone.insert(id.toUtf8());
    for (int slot = 0; slot < int(m_slots.size()) && !gone.isEmpty(); ++slot)
        if (m_slots[size_t(slot)].live && gone.remove(Bytes(IdOf(Record(slot)))))
            Kill(slot);
}

void CustomerIndex::Clear() {
    m_arena = {};
    m_slots = {};
    m_wasted = 0;
    m_live = 0;
    m_squeezed = false;
}

void CustomerIndex::Squeeze() {
    m_arena.shrink_to_fit();
    m_slots.shrink_to_fit();
    m_squeezed = true;
}

// Room for the next record: in large steps while the index is built, in small ones afterwards,
// so that a change does not double the block.
void CustomerIndex::Reserve() {
    constexpr size_t kRecordRoom = 4096;
    if (m_arena.capacity() - m_arena.size() >= kRecordRoom)
        return;
    const size_t step = m_squeezed ? m_arena.size() / 32 : m_arena.size() / 4;
    m_arena.reserve(m_arena.size() + step + kRecordRoom);
}

int CustomerIndex::FindSlot(const QString& id) const {
    const QByteArray key = id.toUtf8();
    for (int slot = int(m_slots.size()) - 1; slot >= 0; --slot)
        if (m_slots[size_t(slot)].live &&
            IdOf(Record(slot)) == std::string_view(key.data(), size_t(key.size())))
            return slot;
    return -1;
}

void CustomerIndex::Kill(int slot) {
    m_slots[size_t(slot)].live = false;
    m_wasted += m_slots[size_t(slot)].size;
    --m_live;
}

void CustomerIndex::Compact() {
    std::string arena;
    arena.reserve(m_arena.size() - m_wasted);
    std::vector<Slot> kept;
    kept.reserve(size_t(m_live));
    for (int slot = 0; slot < int(m_slots.size()); ++slot)
        if (m_slots[size_t(slot)].live) {
            kept.push_back({std::uint32_t(arena.size()), m_slots[size_t(slot)].size, true});
            arena += Record(slot);
        }
    m_arena = std::move(arena);
    m_slots = std::move(kept);
    m_wasted = 0;
}

std::string_view CustomerIndex::Record(int slot) const {
    const Slot& s = m_slots[size_t(slot)];
    return std::string_view(m_arena).substr(s.offset, s.size);
}

SearchResult CustomerIndex::Search(const QString& query, int limit) const {
    const std::vector<SearchText::Word> words = SearchText::QueryWords(query);
    if (words.empty() || m_slots.empty())
        return {};
    // The longest word finds the fewest records; every record it is in is then checked whole.
    const SearchText::Word& lead =
        *std::max_element(words.begin(), words.end(),
                          [](const auto& a, const auto& b) { return a.text.size() < b.text.size(); });
    // Room for every record at once: a short word finds most of them, and growing the vector
    // step by step would copy it again and again.
    std::vector<Candidate> found;
    found.reserve(size_t(m_live));
    std::vector<bool> seen(m_slots.size());
    for (const std::string& form : {lead.text, lead.digits}) {
        if (form.empty())
            continue;
        size_t slot = 0;
        for (size_t pos = 0; pos < m_arena.size();) {
            const char* hit = Find(std::string_view(m_arena).substr(pos), form);
            if (!hit)
                break;
            const size_t at = size_t(hit - m_arena.data());
            while (m_slots[slot].offset + m_slots[slot].size <= at)
                ++slot;
            pos = m_slots[slot].offset + m_slots[slot].size;
            if (!m_slots[slot].live || seen[slot])
                continue;
            seen[slot] = true;
            // The first place of a word with one form is its best: the fields stand best first.
            const std::string_view record = Record(int(slot));
            const std::string_view id = IdOf(record);
            const size_t fields = m_slots[slot].offset + id.size() + 1;
            std::optional<Place> leadPlace;
            if (lead.digits.empty() && at >= fields)
                leadPlace =
                    PlaceOf(std::string_view(m_arena).substr(fields, pos - fields), at - fields, form);
            if (const std::optional<Candidate> candidate =
                    Evaluate(id, record.substr(id.size() + 1), int(slot), words, &lead, leadPlace))
                found.push_back(*candidate);
        }
    }
    const auto better = [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score < b.score : a.id > b.id;
    };
    const size_t shown = std::min(found.size(), size_t(std::max(limit, 0)));
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(shown), found.end(), better);
    SearchResult result;
    result.total = int(found.size());
    result.hits.reserve(qsizetype(shown));
    for (size_t i = 0; i < shown; ++i)
        result.hits.append({SlotTexts(found[i].slot), found[i].marks});
    return result;
}

std::vector<std::optional<QStringList>> CustomerIndex::Texts(const QStringList& ids) const {
    QHash<QByteArray, qsizetype> wanted;
    for (qsizetype i = 0; i < ids.size(); ++i)
        wanted.insert(ids[i].toUtf8(), i);
    std::vector<std::optional<QStringList>> texts(size_t(ids.size()));
    for (int slot = 0; slot < int(m_slots.size()) && !wanted.isEmpty(); ++slot) {
        if (!m_slots[size_t(slot)].live)
            continue;
        const auto found = wanted.constFind(Bytes(IdOf(Record(slot))));
        if (found != wanted.cend()) {
            texts[size_t(*found)] = SlotTexts(slot);
            wanted.erase(found);
        }
    }
    return texts;
}

QStringList CustomerIndex::SlotTexts(int slot) const {
    QStringList texts(COLUMN_COUNT);
    std::string_view rest = Record(slot);
    for (int field = -1; field < kFields; ++field) {
        const size_t end = rest.find(kFieldEnd);
        const std::string_view own = rest.substr(0, std::min(end, rest.find(kFormStart)));
        const int column = field < 0 ? COL_ID : kOrder[size_t(field)].column;
        texts[column] = QString::fromUtf8(own.data(), qsizetype(own.size()));
        rest.remove_prefix(end + 1);
    }
    return texts;
}

size_t CustomerIndex::MemoryBytes() const {
    return m_arena.capacity() + m_slots.capacity() * sizeof(Slot) + m_pinyin.MemoryBytes();
}
