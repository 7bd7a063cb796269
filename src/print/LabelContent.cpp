/*
 * Turns a customer record into the text lines of one label. Fields are trimmed and a lone "-"
 * counts as empty. A six-digit postcode is pulled out of the address onto its own line, and
 * recipient and phone lines are added as the LabelContent asks.
 */
#include "print/LabelContent.h"

#include "db/core/CustomerTable.h"

#include <QRegularExpression>

namespace {

// The list shows "-" for a field saved empty.
QString Given(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == "-" ? QString() : trimmed;
}

QString RecipientLine(const LabelRecord& record, LabelContent::Recipient recipient) {
    const QString groom = Given(record.groom);
    const QString bride = Given(record.bride);
    QStringList names;
    if (recipient == LabelContent::Recipient::Couple || recipient == LabelContent::Recipient::Groom)
        names.append(groom);
    if (recipient == LabelContent::Recipient::Couple || recipient == LabelContent::Recipient::Bride)
        names.append(bride);
    // A missing groom or bride is removed here, so for Couple with only a bride "B" the line is "B
    // 收".
    names.removeAll(QString());
    return names.isEmpty() ? QString() : names.join(' ') + " 收";
}

} // namespace

LabelRecord LabelRecord::FromListRow(const QStringList& row) {
    return {row.value(CustomerTable::COL_GROOM), row.value(CustomerTable::COL_BRIDE),
            row.value(CustomerTable::COL_PHONE), row.value(CustomerTable::COL_ADDRESS)};
}

PostcodeSplit SplitPostcode(const QString& address) {
    // Six digits inside a longer number (a phone, a house number) are no postcode.
    static const QRegularExpression postcode(
        R"([\s,，;；]*(?:邮编|邮政编码)?[:：]?\s*(?<!\d)(\d{6})(?!\d)[\s,，;；]*)");
    const QRegularExpressionMatch match = postcode.match(address);
    if (!match.hasMatch())
        return {QString(), address.trimmed()};
    QString rest = address;
    rest.replace(match.capturedStart(), match.capturedLength(),
                 match.capturedStart() == 0 || match.capturedEnd() == address.size() ? "" : " ");
    return {match.captured(1), rest.trimmed()};
}

QStringList LabelLines(const LabelRecord& record, const LabelContent& content) {
    const PostcodeSplit split = SplitPostcode(Given(record.address));
    QStringList lines{split.postcode, split.address};
    if (content.recipient != LabelContent::Recipient::None)
        lines.append(RecipientLine(record, content.recipient));
    if (content.phone)
        lines.append(Given(record.phone));
    // Drops each part that came out empty, including a missing postcode, so a label may have no
    // lines at all.
    lines.removeAll(QString());
    return lines;
}
