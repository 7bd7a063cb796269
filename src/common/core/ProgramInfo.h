#pragma once

#include <QString>

namespace ProgramInfo {

// The programs' version, as their packages carry it.
QString Version();

// Base name of the running executable; the caption of the program's message boxes.
QString ProgramName();

// Folder of the running executable, without a trailing separator. Tests point it at a
// temporary program folder with SetProgramDir.
QString ProgramDir();
void SetProgramDir(const QString& dir);

// True when the programs run from an installed layout: bin/ with share/lumestra/ beside it.
// Run from the build tree (or any other folder), everything lives in the program folder.
bool Installed();
// Where the skin plugin is loaded from and where the help page is found.
QString PluginDir();
QString ShippedFilesDir();

// The environment variable that chooses the data folder.
inline constexpr const char* kDataDirVariable = "LUMESTRA_DATA_DIR";
// Where the studio's data live (dbo/ and the default mirror/): the folder LUMESTRA_DATA_DIR
// names when it is set; otherwise the user's data folder for an installed program, and the
// program folder for one run from the build tree. The one answer for the program and the tool.
QString DataDir();

// The user's own configuration folder (XDG_CONFIG_HOME, usually ~/.config).
QString UserConfigDir();
// The programs' settings folder inside it, the same for the program and the tool.
QString ConfigDir();

} // namespace ProgramInfo
