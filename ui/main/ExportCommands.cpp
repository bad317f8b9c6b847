// The Export submenu: each item asks for a file through the save-file box and writes its
// export there. The box opens in the user's home folder, then in the folder of the last export,
// and a name given without an extension is a text file's.
#include "core/ChatLine.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/TextExports.h"
#include "ui/main/frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const QString TextSuffix = QStringLiteral("txt");

QString WithTextSuffix(const QString& path) {
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (path.endsWith('.') ? TextSuffix : "." + TextSuffix);
}

// A cancelled box, or one that names no file, writes nothing.
// The body is read once the box has closed, as the lists stand then.
void Export(QString& folder, const QString& boxTitle, const QString& fileTitle,
            const std::function<QStringList()>& body) {
    const std::optional<QString> chosen =
        Prompts().SaveFileName(boxTitle, "Text file (*.txt)", folder, TextSuffix);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = WithTextSuffix(*chosen);
    folder = QFileInfo(path).absolutePath();
    const QString error = WriteWholeFile(path, ExportFileBytes(fileTitle, body(), Clock().Now()));
    if (!error.isEmpty())
        AppendChatLine(ColorError,
                       "Could not write " + QDir::toNativeSeparators(path) + ": " + error);
}

} // namespace

void WireExportItems(frmMain& window) {
    const auto folder = std::make_shared<QString>(QDir::homePath());
    OnClick(window, "mnuCurrentConfig", [folder] {
        Export(*folder, "Save Configuration to ...", "Quorvanel Profile Configuration",
               ConfigurationExport);
    });
    OnClick(window, "mnuExpChannelList", [folder] {
        Export(*folder, "Save Channel List to ...", "Quorvanel Exported Channel List",
               ChannelListExport);
    });
    OnClick(window, "mnuExpClanMembersList", [folder] {
        Export(*folder, "Save Clan Members List to ...", "Quorvanel Exported Clan Members List",
               [] { return ClanListExport(InstalledWindowHooks().clan); });
    });
}
