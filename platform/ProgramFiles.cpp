#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The file whose presence tells a folder of the program's files: start-up cannot go on without
// it.
constexpr char MarkerFile[] = "Database Config.ini";

bool HoldsProgramFiles(const QDir& folder) {
    return QFileInfo(folder.filePath(MarkerFile)).isFile();
}

} // namespace

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString ProgramDataFolderFor(const QString& programFolder) {
    const QDir own(programFolder);
    if (HoldsProgramFiles(own))
        return programFolder;
    // The installed layout's data folder, as the build's install rule places it.
    const QDir installed(QDir::cleanPath(own.filePath(QUORVANEL_DATA_FROM_PROGRAM)));
    return HoldsProgramFiles(installed) ? installed.path() : programFolder;
}

QString ProgramDataFolder() {
    return ProgramDataFolderFor(ProgramFolder());
}

QString ProgramFile(const QString& fileName) {
    return QDir(ProgramDataFolder()).filePath(fileName);
}
