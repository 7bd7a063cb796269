#pragma once

#include <QString>

namespace ProgramInfo {

// Base name of the running executable; the caption of the program's message boxes.
QString ProgramName();

// Folder of the running executable, without a trailing separator. Tests point it at a
// temporary program folder with SetProgramDir.
QString ProgramDir();
void SetProgramDir(const QString& dir);

} // namespace ProgramInfo
