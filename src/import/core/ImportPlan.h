#pragma once

#include "db/CustomerBatch.h"
#include "import/core/HeaderMapping.h"
#include "import/core/Sheet.h"

#include <QList>
#include <QString>

class KnownRecords;

// What an import of a sheet will do, worked out before anything is written (the dry run) and
// then written as it stands.
namespace ImportPlan {

// What becomes of a row whose couple is already a record (or an earlier row of the sheet).
enum class Duplicates { Skip, Merge, Add };
// What becomes of a row with a value that cannot be read.
enum class BadValues { SkipRow, LeaveEmpty };

struct Options {
    QList<HeaderMapping::Target> mapping; // per column of the sheet
    Duplicates duplicates = Duplicates::Skip;
    BadValues badValues = BadValues::SkipRow;
};

// A value that cannot be read: its row and column as the sheet numbers them (from 1, the header
// row being row 1).
struct Problem {
    int row = 0;
    int column = 0;
    QString header;
    QString text;
    bool operator==(const Problem&) const = default;
};

struct Plan {
    CustomerBatch batch; // the records added and those merged into
    int added = 0;
    int merged = 0;
    int skipped = 0;       // duplicates left out
    QList<int> badRows;    // rows left out for a value that cannot be read
    QList<Problem> problems;
};

// The plan for the rows of `sheet` after its header row; `known` holds the records there are
// and takes the rows added, so a couple twice in the sheet is found the second time.
Plan Make(const Sheet& sheet, const Options& options, KnownRecords& known);

// "A 列 B 行" in the sheet's own lettering: "C 列 12 行".
QString Place(const Problem& problem);

} // namespace ImportPlan
