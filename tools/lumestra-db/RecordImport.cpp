// lumestra-db import-records: a studio's old spreadsheet brought in as customer records, with
// the columns mapped from its headers and the couples already there left out.
#include "DbTool.h"

#include "db/AccessDb.h"
#include "filesafety/DataFolderLock.h"
#include "filesafety/DatabaseCreation.h"
#include "filesafety/MirrorMarker.h"
#include "import/core/ImportPlan.h"
#include "import/core/KnownRecords.h"
#include "import/core/SheetFile.h"

#include <QSysInfo>

namespace {

// Prints the plan's counts, then one line for each unreadable value with its row, column and
// header. It runs before the decision to write, so a dry run or a refused import still lists the
// problems.
void PrintOutcome(QTextStream& out, const ImportPlan::Plan& plan) {
    out << "new " << plan.added << ", merged " << plan.merged << ", skipped " << plan.skipped << ", errors "
        << plan.problems.size() << "\n";
    for (const ImportPlan::Problem& problem : plan.problems)
        out << "row " << problem.row << ", column " << problem.column << " (" << problem.header << "): \""
            << problem.text << "\" cannot be read\n";
}

} // namespace

int DbTool::ImportRecords(const QString& dataDir, const QString& server, const RecordImportOptions& options) {
    const SheetFile sheet = SheetFile::Read(options.file, options.encoding);
    if (!sheet.error.isEmpty())
        return Fail("Cannot read " + options.file + ": " + sheet.error);
    if (sheet.rows.isEmpty())
        return Fail(options.file + " holds no rows.");
    ImportPlan::Options planOptions;
    // The first sheet row is taken as headers. Each column maps to a customer field or to none,
    // and at least one must map for the import to go on.
    planOptions.mapping = HeaderMapping::Map(sheet.rows.first());
    if (std::none_of(planOptions.mapping.cbegin(), planOptions.mapping.cend(),
                     [](const HeaderMapping::Target& target) { return target.has_value(); }))
        return Fail("No header of " + options.file + " names a customer field.");

    const QString path = DatabaseCreation::DatabasePathIn(dataDir);
    std::unique_ptr<DataFolderLock> lock;
    // The data-folder lock is taken only for a real write to the local file; a dry run or a server
    // import holds none. The lock lives until the function returns, so it covers the write.
    if (server.isEmpty() && !options.dryRun && !(lock = LockDatabase(path)))
        return kFailed;
    CAccessDb db;
    // Database errors are printed to err as they happen. That is why the failure returns below
    // print nothing themselves.
    db.ReportErrorsTo([this](const DbError& error) { m_err << "lumestra-db: " << error.reason << "\n"; });
    if (!db.Open(server.isEmpty() ? DataSource{path, DatabasePassword(), {}} : DataSource{{}, {}, server}))
        return kFailed;
    KnownRecords known;
    // The records already in the database are read first, so the plan can tell which couples are
    // there and leave them out.
    if (!known.Read(db))
        return kFailed;
    const ImportPlan::Plan plan = ImportPlan::Make(sheet.rows, planOptions, known);
    PrintOutcome(m_out, plan);
    // Any unreadable value stops the import unless --skip-bad is given. The message counts
    // badRows, which can be fewer than the problems printed, since one row may hold several.
    if (!plan.problems.isEmpty() && !options.skipBad)
        return Fail("Nothing was imported: " + QString::number(plan.badRows.size()) +
                    " rows hold values that cannot be read (--skip-bad leaves them out).");
    if (options.dryRun)
        return kDone;
    // The records reach the database alone: the mirror no longer counts as in step.
    if (server.isEmpty())
        MirrorMarker::Take(path);
    db.History().SetAuthor(QStringLiteral("lumestra-db"), QSysInfo::machineHostName());
    // The batch counts as written only when WriteBatch returns exactly 1.
    if (db.WriteBatch(plan.batch, nullptr) != 1)
        return kFailed;
    m_out << "Imported " << plan.added << " records.\n";
    return kDone;
}
