// The Export submenu: each item asks for a file through the save-file box and writes its
// export there.
#include "core/ChatLine.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/TextExports.h"
#include "ui/main/frmMain.h"

#include <QDir>

namespace {

// A cancelled box, or one that names no file, writes nothing.
// The body is read once the box has closed, as the lists stand then.
void Export(const QString& boxTitle, const QString& fileTitle,
            const std::function<QStringList()>& body) {
    const std::optional<QString> path =
        Prompts().SaveFileName(boxTitle, "Text file (*.txt)", QString());
    if (!path || path->isEmpty())
        return;
    const QString error = WriteWholeFile(*path, ExportFileBytes(fileTitle, body(), Clock().Now()));
    if (!error.isEmpty())
        AppendChatLine(ColorError,
                       "Could not write " + QDir::toNativeSeparators(*path) + ": " + error);
}

} // namespace

void WireExportItems(frmMain& window) {
    OnClick(window, "mnuCurrentConfig", [] {
        Export("Save Configuration to ...", "Quorvanel Profile Configuration", ConfigurationExport);
    });
    OnClick(window, "mnuExpChannelList", [] {
        Export("Save Channel List to ...", "Quorvanel Exported Channel List", ChannelListExport);
    });
    OnClick(window, "mnuExpClanMembersList", [] {
        Export("Save Clan Members List to ...", "Quorvanel Exported Clan Members List",
               [] { return ClanListExport(InstalledWindowHooks().clan); });
    });
}
