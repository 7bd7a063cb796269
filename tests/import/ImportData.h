#pragma once

#include <QString>

// The sheets of tests/data/import: a GBK CSV with Chinese headers, a UTF-8 CSV with a byte order
// mark, an xlsx LibreOffice made (make-xlsx.sh) with dates and a phone's leading zero, and two
// workbooks with the same dates in Excel's two date systems (make-date-workbooks.py).
inline QString ImportData(const QString& name) {
    return QStringLiteral(LUMESTRA_IMPORT_DATA "/") + name;
}
