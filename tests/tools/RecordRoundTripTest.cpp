// What export-records writes, import-records reads back into another database as the same
// records: on both engines, through a workbook and through CSV text in either encoding.

#include "db/core/CustomerFields.h"
#include "db/core/CustomerTable.h"
#include "support/EngineDatabase.h"
#include "support/TestPrinters.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Every field but the record's number, in list order.
QStringList StoredColumns() {
    // Skips only the field whose storedForm is Key and keeps the order of kFields, which is the
    // order each kRecords row lists its values.
    QStringList columns;
    for (const CustomerFields::Field& field : CustomerFields::kFields)
        if (field.storedForm != CustomerFields::StoredForm::Key)
            columns.append(field.stored);
    return columns;
}

// Records as a studio keeps them: a phone with a leading zero, texts with a comma, quotes and a
// line break, texts a spreadsheet would take for a formula, empty marks, an incomplete date, a
// birthday, amounts and the fixed choices.
const QList<QStringList> kRecords = {
    {"张三", "李四", "05718888123", "杭州市西湖区, \"文三路\"", "2024-05-01", "2024-03-00", "王芳", "06-15",
     "8800", "金色年华", "含相册\n两本", "12000", "VIP", "2025-01-09", "好"},
    {"-", "赵敏", "13800138000", "=HYPERLINK(\"x\")", "00-00-00", "00-00-00", "", "00-00", "0", "",
     "+加洗10张", "0", "非贵宾", "00-00-00", "一般"},
    {"@王五", "-", "-", "-", "2026-12-31", "2027-01-02", "", "02-29", "0", "", "-", "0", "", "00-00-00", ""},
};

// The export file name, created inside the temporary folder, plus any extra options given only to
// export-records.
struct RoundTrip {
    QString file;
    QStringList options;
};

// Lets gtest print a parameter readably, e.g. "客户.csv --gb18030".
std::ostream& operator<<(std::ostream& os, const RoundTrip& trip) {
    return os << trip.file.toStdString() << " " << trip.options.join(' ').toStdString();
}

class RecordRoundTripTest : public testing::TestWithParam<std::tuple<Engine, RoundTrip>> {
  protected:
    // After the skip check, m_from gets the three kRecords rows, while m_to is left empty to
    // receive the import.
    void SetUp() override {
        if (!m_from.Unavailable().isEmpty())
            GTEST_SKIP() << m_from.Unavailable().toStdString();
        for (const QStringList& record : kRecords)
            m_from.AddRecord(StoredColumns(), record);
    }

    ToolResult Run(const EngineDatabase& db, const QStringList& arguments) const {
        // --dir is appended after the command, so the same helper points export at m_from and
        // import at m_to.
        return RunTool(arguments + QStringList{"--dir", db.Files().ProgramDir()}, {}, std::nullopt,
                       db.Source().server);
    }
    static QList<QStringList> Records(const EngineDatabase& db) {
        const QString statement =
            "SELECT * FROM " + CustomerTable::kTable + " ORDER BY " + CustomerTable::kIdColumn;
        // One query per stored column, each with the same ORDER BY, so index i is the same record
        // in every column; the number of rows comes from the id column, and value(i) yields an
        // empty text if a column returns fewer values.
        QList<QStringList> records(db.Column(statement, CustomerTable::kIdColumn).size());
        for (const QString& column : StoredColumns()) {
            const QStringList values = db.Column(statement, column);
            for (qsizetype i = 0; i < records.size(); ++i)
                records[i].append(values.value(i));
        }
        return records;
    }

    // Declared before m_from and m_to, so it is set when they are built, because members
    // initialize in declaration order.
    Engine engine = std::get<0>(GetParam());
    EngineDatabase m_from{engine};
    EngineDatabase m_to{engine};
    QTemporaryDir m_out;
};

TEST_P(RecordRoundTripTest, TheImportGivesBackTheExportedRecords) {
    const RoundTrip& trip = std::get<1>(GetParam());
    const QString path = m_out.filePath(trip.file);
    const ToolResult exported = Run(m_from, QStringList{"export-records", "--file", path} + trip.options);
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    // The import gets no encoding option, so the GB18030 case passes only if import-records reads
    // that file without being told its encoding.
    const ToolResult imported = Run(m_to, {"import-records", "--file", path});
    ASSERT_EQ(imported.exitCode, 0) << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith("new 3, merged 0, skipped 0, errors 0\n"))
        << imported.out.toStdString();
    // An exact match on every stored column, with the key left out, so leading zeros, quotes, line
    // breaks, formula-like texts and zero dates must all come back unchanged.
    EXPECT_EQ(Records(m_to), kRecords);
}

// Two engines times three formats gives six cases.
INSTANTIATE_TEST_SUITE_P(Formats, RecordRoundTripTest,
                         testing::Combine(testing::Values(Engine::File, Engine::Server),
                                          testing::Values(RoundTrip{"客户.xlsx", {}},
                                                          RoundTrip{"客户.csv", {}},
                                                          RoundTrip{"客户.csv", {"--gb18030"}})),
                         [](const auto& info) {
                             const RoundTrip& trip = std::get<1>(info.param);
                             // section('.', 1) keeps the text after the first dot, so "客户.csv"
                             // with --gb18030 gets a name ending in "_csv_gb18030", after the
                             // engine's name.
                             return EngineTestName({std::get<0>(info.param), info.index}) + "_" +
                                    trip.file.section('.', 1).toStdString() +
                                    (trip.options.isEmpty() ? "" : "_gb18030");
                         });

} // namespace
