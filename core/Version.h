// This build's version numbers and their text forms.
#pragma once

#include <QString>

// The program's name: the title of its boxes and the name of its executable.
inline constexpr char ProgramTitle[] = "Quorvanel";

constexpr int VersionMajor = 0;
constexpr int VersionMinor = 8;
constexpr int VersionRevision = 543;

// "0.08.0543" with the revision, "0.08" without; followed by the build suffix.
QString GetVersionString(bool includeRevision);
QString GetBuildSuffix();
