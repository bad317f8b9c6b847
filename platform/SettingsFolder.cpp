#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>

QString SettingsFolder() {
    QString folder = qEnvironmentVariable("QUORVANEL_HOME");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + "/.config";
        folder = base + "/quorvanel";
    }
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir(folder).absolutePath();
}
