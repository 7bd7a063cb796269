/*
 * Keeps the label settings and the printer offsets in one INI file, labels.conf in the program's
 * config folder. Reads open the file directly and fall back to defaults for missing keys. Every
 * write goes through Change, which creates the folder, applies the change, syncs and reports
 * whether QSettings saw an error.
 */
#include "print/LabelSettings.h"

#include "common/core/ProgramInfo.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

#include <functional>

namespace {

QString SettingsFilePath() {
    return ProgramInfo::ConfigDir() + "/labels.conf";
}

// False when the folder cannot be created, before the file is touched; otherwise the status after
// the sync, so a file that cannot be written gives false.
bool Change(const std::function<void(QSettings&)>& change) {
    if (!QDir().mkpath(ProgramInfo::ConfigDir()))
        return false;
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    change(settings);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// A printer's name may hold any character, "/" among them, which QSettings reads as a group.
QString OffsetKey(const QString& printerName) {
    // Percent-encoding keeps only letters, digits and -._~, so "A/B" becomes the single key
    // printer_A%2FB.
    return "offsets/printer_" + QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

LabelSheet ReadSheet(const QSettings& settings) {
    // Each missing key keeps the value of the default user-defined sheet, so a file without sheet
    // keys reads as that default.
    LabelSheet sheet = LabelSheets::UserDefinedDefault();
    sheet.rows = settings.value("sheet/rows", sheet.rows).toInt();
    sheet.columns = settings.value("sheet/columns", sheet.columns).toInt();
    sheet.label = {settings.value("sheet/labelWidth", sheet.label.width()).toDouble(),
                   settings.value("sheet/labelHeight", sheet.label.height()).toDouble()};
    sheet.marginLeft = settings.value("sheet/marginLeft", sheet.marginLeft).toDouble();
    sheet.marginTop = settings.value("sheet/marginTop", sheet.marginTop).toDouble();
    sheet.gapX = settings.value("sheet/gapX", sheet.gapX).toDouble();
    sheet.gapY = settings.value("sheet/gapY", sheet.gapY).toDouble();
    return sheet;
}

void WriteSheet(QSettings& settings, const LabelSheet& sheet) {
    settings.setValue("sheet/rows", sheet.rows);
    settings.setValue("sheet/columns", sheet.columns);
    settings.setValue("sheet/labelWidth", sheet.label.width());
    settings.setValue("sheet/labelHeight", sheet.label.height());
    settings.setValue("sheet/marginLeft", sheet.marginLeft);
    settings.setValue("sheet/marginTop", sheet.marginTop);
    settings.setValue("sheet/gapX", sheet.gapX);
    settings.setValue("sheet/gapY", sheet.gapY);
}

} // namespace

std::optional<LabelSheet> LabelSettings::Sheet() const {
    if (layout == kUserDefined)
        return userDefined.FitsPaper() ? std::optional(userDefined) : std::nullopt;
    return LabelSheets::Named(layout);
}

LabelSettings LabelSettings::Read() {
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    LabelSettings read;
    // A missing layout key reads as continuous printing.
    read.layout = settings.value("layout", kContinuous).toString();
    read.userDefined = ReadSheet(settings);
    const int recipient = settings.value("recipient", int(read.content.recipient)).toInt();
    // A stored recipient outside None..Bride (0 to 3) keeps the default Couple, so the dialog's
    // recipient combo index stays in range.
    if (recipient >= int(LabelContent::Recipient::None) && recipient <= int(LabelContent::Recipient::Bride))
        read.content.recipient = LabelContent::Recipient(recipient);
    read.content.phone = settings.value("phone", read.content.phone).toBool();
    return read;
}

bool LabelSettings::Write() const {
    return Change([this](QSettings& settings) {
        settings.setValue("layout", layout);
        // The user-defined sheet is written even while another layout is chosen, so it is still
        // there when the user switches back.
        WriteSheet(settings, userDefined);
        settings.setValue("recipient", int(content.recipient));
        settings.setValue("phone", content.phone);
    });
}

namespace PrinterOffsets {

QPointF For(const QString& printerName) {
    // A printer with no stored offsets reads as (0, 0), because an invalid QVariant converts to a
    // null point.
    return QSettings(SettingsFilePath(), QSettings::IniFormat).value(OffsetKey(printerName)).toPointF();
}

bool Store(const QString& printerName, QPointF offsetMm) {
    // Only this printer's key is set; the other keys of the file keep their values.
    return Change([&](QSettings& settings) { settings.setValue(OffsetKey(printerName), offsetMm); });
}

} // namespace PrinterOffsets
