/*
 * Splits delimited text into rows of fields and guesses the separator from the first line. Read is
 * a single pass with a quoted flag: it ends a field at each separator and a row at each unquoted
 * line break. It also strips the apostrophe that starts a formula-guarded field.
 */
#include "import/core/DelimitedText.h"

#include <array>

namespace DelimitedText {
namespace {

// A spreadsheet-safe CSV leads a text that would read as a formula with an apostrophe (as this
// program's export does); the apostrophe is no part of the text.
QString WithoutFormulaGuard(const QString& field) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    // "'=1" becomes "=1", while a lone apostrophe or "'abc" stays as it is.
    return field.size() > 1 && field[0] == u'\'' && kFormulaStarts.contains(field[1]) ? field.mid(1) : field;
}

} // namespace

QChar DetectSeparator(const QString& text) {
    const std::array<QChar, 3> candidates = {u'\t', u';', u','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        for (size_t i = 0; i < candidates.size(); ++i)
            counts[i] += !quoted && c == candidates[i];
    }
    // Ties go to comma over the others and to tab over semicolon, and a line with no separator at
    // all gives comma.
    size_t best = 2;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

Sheet Read(const QString& text, QChar separator) {
    Sheet rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool anything = false; // the row holds a field or a separator
    const auto endField = [&] {
        row.append(WithoutFormulaGuard(field));
        field.clear();
    };
    const auto endRow = [&] {
        if (anything || !field.isEmpty()) {
            endField();
            rows.append(row);
        }
        row.clear();
        field.clear();
        anything = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field.append(c);
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field.append(text[++i]);
            else
                quoted = false;
        } else if (c == u'"') {
            // Opening a quote marks the row as holding something, so a line of just "" is a row of
            // one empty field.
            quoted = anything = true;
        } else if (c == separator) {
            endField();
            anything = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            field.append(c);
        }
    }
    // Ends a last line that has no line break; after a trailing break it adds nothing.
    endRow();
    return rows;
}

} // namespace DelimitedText
