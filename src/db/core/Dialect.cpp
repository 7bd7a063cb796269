/*
 * Puts a name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
 */
#include "db/core/Dialect.h"

namespace Dialect {

QString QuoteName(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

} // namespace Dialect
