#pragma once

#include <QString>

// The sheets of tests/data/import: a GBK CSV with Chinese headers, a UTF-8 CSV with a byte order
// mark, and an xlsx LibreOffice made (make-xlsx.sh) with day numbers and a phone's leading zero.
inline QString ImportData(const QString& name) {
    return QStringLiteral(LUMESTRA_IMPORT_DATA "/") + name;
}
