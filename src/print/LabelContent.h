#pragma once

#include <QStringList>

// The parts of a customer record a label can say, as the record list shows them ("-" for an empty
// field).
struct LabelRecord {
    QString groom;
    QString bride;
    QString phone;
    QString address;

    // From a row of the record list's texts, in its column order.
    static LabelRecord FromListRow(const QStringList& row);
    bool operator==(const LabelRecord&) const = default;
};

// What goes on a label beside the address.
struct LabelContent {
    enum class Recipient { None = 0, Couple, Groom, Bride };
    Recipient recipient = Recipient::Couple;
    bool phone = false;
    bool operator==(const LabelContent&) const = default;
};

// The label's lines, top to bottom: a six-digit postcode found in the address on a line of its own,
// the address without it, the recipient line ("新郎 新娘 收", or one name and "收"), the phone.
// Missing parts give no line; a couple with one name missing gives the other name.
QStringList LabelLines(const LabelRecord& record, const LabelContent& content);

// The address split into its postcode (empty when it has no six-digit number standing alone) and
// the rest, with a "邮编" before the postcode and the separators around it left out.
struct PostcodeSplit {
    QString postcode;
    QString address;
};
PostcodeSplit SplitPostcode(const QString& address);
