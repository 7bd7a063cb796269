#pragma once

#include <QString>

// Who made the program and how to reach them: the one source of the contact lines that the start
// picture and the About box show.
namespace StudioIdentity {

QString Maker();
QString Phone();
QString Website();
QString Email();
QString Address();

} // namespace StudioIdentity
