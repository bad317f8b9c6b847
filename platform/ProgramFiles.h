// Where the files the program reads beside itself ("Database Config.ini", "Changes.txt",
// "ReadMe.html") are, found from where the executable is at run time: in its own folder, as in
// the build folder, or in the data folder of an installed layout (share/quorvanel beside bin/).
// A copied, moved or installed program finds its own files, never those of the build it came
// from.
#pragma once

#include <QString>

// The folder of the running executable.
QString ProgramFolder();
// The folder holding the program's files for the executable's folder given: the executable's
// own when it holds the rank file, else the installed layout's data folder when that holds it,
// else the executable's own (where a missing file is then reported).
QString ProgramDataFolderFor(const QString& programFolder);
QString ProgramDataFolder();
// One of the program's files, by name.
QString ProgramFile(const QString& fileName);
