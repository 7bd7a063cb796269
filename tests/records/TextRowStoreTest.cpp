/*
 * Checks TextRowStore, which holds rows of a fixed number of texts and gives each row a RowId.
 * Each test builds its own store: Add returns the id, Texts reads a row, Text reads one column,
 * Replace and Remove act on an id, and Clear empties the store. A read of a missing row or column
 * gives an empty QString. While rows are rewritten, the wasted bytes must stay at most half of
 * MemoryBytes.
 */
#include "records/TextRowStore.h"

#include <gtest/gtest.h>

namespace {

constexpr int kColumns = 4;

QStringList Texts(const TextRowStore& store, TextRowStore::RowId id) {
    return store.Texts(id);
}

// Texts that UTF-8 holds in one to four bytes a character, and the empty text, come back exactly.
TEST(TextRowStore, GivesBackEveryTextAsItWasPut) {
    struct Case {
        const char* name;
        QStringList texts;
    };
    // The long text is 200000 characters of three UTF-8 bytes each, about 600000 bytes in one
    // column.
    const Case cases[] = {
        {"ascii and Chinese", {"13800138000", "张伟", "广州市天河区", "2024-05-01"}},
        {"empty texts", {"", "", "", ""}},
        {"non-BMP characters (surrogate pairs)", {"𠀀𠮷", "a𝄞b", "🎉", "𩸽鱼"}},
        {"accents and symbols", {"Zoë", "€100", "①②", "\t line"}},
        {"one long text", {QString(200000, u'址'), "x", "", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, so ids and waste from earlier cases do not carry over.
        TextRowStore store(kColumns);
        // The rows on either side of the case row show that its texts neither spill into nor take
        // bytes from its neighbours.
        const TextRowStore::RowId before = store.Add({"a", "b", "c", "d"});
        const TextRowStore::RowId id = store.Add(c.texts);
        const TextRowStore::RowId after = store.Add({"e", "f", "g", "h"});
        EXPECT_EQ(Texts(store, id), c.texts);
        for (int column = 0; column < kColumns; ++column)
            EXPECT_EQ(store.Text(id, column), c.texts[column]) << column;
        EXPECT_EQ(Texts(store, before), (QStringList{"a", "b", "c", "d"}));
        EXPECT_EQ(Texts(store, after), (QStringList{"e", "f", "g", "h"}));
    }
}

TEST(TextRowStore, FitsTheTextsToItsColumns) {
    TextRowStore store(kColumns);
    // One text for four columns is padded with empty texts; six texts are cut to the first four.
    const TextRowStore::RowId few = store.Add({"only"});
    const TextRowStore::RowId many = store.Add({"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(Texts(store, few), (QStringList{"only", "", "", ""}));
    EXPECT_EQ(Texts(store, many), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(store.Text(many, kColumns), QString()) << "no column beyond the last";
    EXPECT_EQ(store.Text(many, -1), QString());
    EXPECT_EQ(store.Text(99, 0), QString()) << "no such row";
}

// A row keeps its number through changes of its own and of the others, and a removed row's
// number goes to the next row added.
TEST(TextRowStore, ReplacesAndRemovesRowsByTheirNumber) {
    TextRowStore store(kColumns);
    const TextRowStore::RowId a = store.Add({"a1", "a2", "a3", "a4"});
    const TextRowStore::RowId b = store.Add({"b1", "b2", "b3", "b4"});
    const TextRowStore::RowId c = store.Add({"c1", "c2", "c3", "c4"});
    store.Replace(b, {"新", "", "𠮷", "b4"});
    EXPECT_EQ(Texts(store, b), (QStringList{"新", "", "𠮷", "b4"}));
    EXPECT_EQ(Texts(store, a), (QStringList{"a1", "a2", "a3", "a4"}));
    EXPECT_EQ(Texts(store, c), (QStringList{"c1", "c2", "c3", "c4"}));

    // After Remove the id reads as four empty texts and Replace on it is ignored, until Add gives
    // out the same id again.
    store.Remove(a);
    EXPECT_EQ(Texts(store, a), (QStringList{"", "", "", ""})) << "a removed row holds nothing";
    store.Replace(a, {"x", "x", "x", "x"});
    EXPECT_EQ(store.Text(a, 0), QString()) << "a removed row cannot be written";
    const TextRowStore::RowId d = store.Add({"d1", "d2", "d3", "d4"});
    EXPECT_EQ(d, a) << "the free number is taken again";
    EXPECT_EQ(Texts(store, d), (QStringList{"d1", "d2", "d3", "d4"}));
    EXPECT_EQ(Texts(store, b), (QStringList{"新", "", "𠮷", "b4"}));
    EXPECT_EQ(Texts(store, c), (QStringList{"c1", "c2", "c3", "c4"}));
}

// Rows changed again and again leave their old places behind; the block gives them back before
// the waste outgrows the rows, and every row still reads as it was last written.
TEST(TextRowStore, GivesBackWasteAndKeepsEveryRow) {
    TextRowStore store(kColumns);
    std::vector<TextRowStore::RowId> ids;
    std::vector<QStringList> expected;
    for (int i = 0; i < 100; ++i) {
        expected.push_back({QString::number(i), "张" + QString::number(i), "𠮷", QString(i, u'a')});
        ids.push_back(store.Add(expected.back()));
    }
    // Every third row, 34 rows from 0 to 99, is rewritten 50 times. The second text grows from
    // 改0-0 to 改49-99, so a rewrite may not fit its old place and leaves waste. After each call
    // that waste must be at most half the block.
    for (int round = 0; round < 50; ++round)
        for (int i = 0; i < 100; i += 3) {
            expected[size_t(i)][1] = QString("改%1-%2").arg(round).arg(i);
            store.Replace(ids[size_t(i)], expected[size_t(i)]);
            EXPECT_LE(store.WastedBytes() * 2, store.MemoryBytes());
        }
    for (int i = 1; i < 100; i += 2)
        store.Remove(ids[size_t(i)]);
    for (int i = 0; i < 100; i += 2)
        EXPECT_EQ(Texts(store, ids[size_t(i)]), expected[size_t(i)]) << i;
    // With the 50 odd rows removed, 50 rows remain, and the block must stay under 4*100*120 =
    // 48000 bytes.
    EXPECT_LT(store.MemoryBytes(), 4 * 100 * 120) << "the block stays near the size of its rows";

    store.Clear();
    // After Clear, MemoryBytes must equal the capacity an empty std::string reports, and old ids
    // read as empty.
    EXPECT_EQ(store.MemoryBytes(), std::string().capacity()) << "nothing kept beyond an empty block";
    EXPECT_EQ(store.Text(ids[0], 0), QString());
}

} // namespace
