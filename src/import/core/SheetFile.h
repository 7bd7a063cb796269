#pragma once

#include "import/core/Sheet.h"

#include <QString>

// A file to import read into rows: an .xlsx workbook, or a CSV/text file in the encoding
// detected or chosen.
struct SheetFile {
    Sheet rows;
    QString encoding; // of a text file: the one it was read in; empty for a workbook
    QString error;    // why the file could not be read; empty when it was

    bool IsText() const { return !encoding.isEmpty(); }

    // Reads `path`; a text file in `encoding`, or in the one detected when that is empty.
    static SheetFile Read(const QString& path, const QString& encoding = {});
};
