#include "export/core/VCardFile.h"

#include <QRegularExpression>

namespace {

// RFC 2426 lines are at most 75 bytes before the line break.
constexpr int kLineBytes = 75;

QString Escaped(QString text) {
    text.replace('\\', QStringLiteral("\\\\"));
    text.replace(',', QStringLiteral("\\,"));
    text.replace(';', QStringLiteral("\\;"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    text.replace('\n', QStringLiteral("\\n"));
    return text;
}

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A continuation line starts with a space, which counts towards its 75 bytes.
QByteArray Folded(const QByteArray& line) {
    QByteArray folded;
    int start = 0;
    int room = kLineBytes;
    while (line.size() - start > room) {
        int end = start + room;
        while (IsContinuationByte(line[end]))
            --end;
        folded += line.mid(start, end - start) + "\r\n ";
        start = end;
        room = kLineBytes - 1;
    }
    return folded + line.mid(start) + "\r\n";
}

// A mobile number of the mainland: eleven digits beginning with 1, after the country code 86.
bool IsMobile(const QString& number) {
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.size() == 13 && digits.startsWith(QStringLiteral("86")))
        digits.remove(0, 2);
    return digits.size() == 11 && digits.startsWith('1');
}

QByteArray Card(const VCardContact& contact) {
    const QString name = Escaped(contact.name);
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // A Chinese name is not split into family and given names by rule: the whole name goes in
    // the family part, which address books show as it stands.
    card += Folded(("N:" + name + ";;;;").toUtf8());
    card += Folded(("FN:" + name).toUtf8());
    for (const QString& number : contact.phones)
        card +=
            Folded(((IsMobile(number) ? "TEL;TYPE=CELL:" : "TEL;TYPE=VOICE:") + Escaped(number)).toUtf8());
    if (!contact.note.isEmpty())
        card += Folded(("NOTE:" + Escaped(contact.note)).toUtf8());
    return card + "END:VCARD\r\n";
}

} // namespace

namespace VCardFile {

QByteArray Write(const std::vector<VCardContact>& contacts) {
    QByteArray file;
    for (const VCardContact& contact : contacts)
        file += Card(contact);
    return file;
}

QStringList Numbers(const QString& phone) {
    static const QRegularExpression kSeparators(QStringLiteral("[/,;，；、|]"));
    QStringList numbers;
    for (const QString& part : phone.split(kSeparators))
        if (const QString number = part.trimmed(); !number.isEmpty())
            numbers.append(number);
    return numbers;
}

} // namespace VCardFile
