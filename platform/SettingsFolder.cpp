#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr QFile::Permissions GroupOrOthers = QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ExeGroup | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ExeOther;

// A folder shared on purpose (not ours, or sticky like /tmp) is never narrowed, even when
// QUORVANEL_HOME points at it.
bool OursToNarrow(const QString& folder) {
#ifdef Q_OS_UNIX
    struct stat info {};
    return stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_uid == geteuid() &&
           !(info.st_mode & S_ISVTX);
#else
    Q_UNUSED(folder);
    return true;
#endif
}

} // namespace

bool NarrowToOwner(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QFile::Permissions now = QFile::permissions(path);
    if (!(now & GroupOrOthers))
        return true;
    QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    if (info.isDir())
        owner |= QFile::ExeOwner;
    return QFile::setPermissions(path, owner);
}

QString SettingsFolder() {
    QString folder = qEnvironmentVariable("QUORVANEL_HOME");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + "/.config";
        folder = base + "/quorvanel";
    }
    folder = QDir(folder).absolutePath();
    // The mode is checked once per folder: every store operation asks for the folder.
    static QString checked;
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        checked.clear();
    }
    if (folder != checked) {
        if (OursToNarrow(folder))
            NarrowToOwner(folder);
        checked = folder;
    }
    return folder;
}
