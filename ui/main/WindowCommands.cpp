// The Window and Help menus' commands and the items that open files of the program's folder
// or start another copy of the program.
#include "core/ChatLine.h"
#include "core/Version.h"
#include "platform/Shell.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/MinimiseEcho.h"
#include "ui/main/frmMain.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString InProgramFolder(const QString& fileName) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

// A document the shell cannot open is not reported.
void OpenInProgramFolder(const QString& fileName) {
    Shell().OpenUrl(InProgramFolder(fileName));
}

void LoadAnotherInstance() {
    const QString program = InProgramFolder(ProgramTitle);
    if (!Shell().StartProgram(program, {}))
        AppendChatLine(ColorError, "Could not start another instance of the program (" +
                                       QDir::toNativeSeparators(program) + ").");
}

void MaximizeOrRestore(frmMain& window) {
    if (window.isMaximized())
        window.showNormal();
    else
        window.showMaximized();
}

} // namespace

void frmMain::OptimizeMemoryUsage() {
    showMinimized();
    ShowNormalAndActive();
    ownMinimise_->Expect(*windowHandle());
    ::AppendChatLine(ColorStatus, "Optimized memory usage by minimizing and restoring the window.");
}

void frmMain::ShowNormalAndActive() {
    showNormal();
    show();
    raise();
    activateWindow();
}

void WireWindowCommands(frmMain& window) {
    OnClick(window, "mnuClearWindow", [&window] { window.ClearChatWindow(); });
    OnClick(window, "mnuMaxRestore", [&window] { MaximizeOrRestore(window); });
    OnClick(window, "mnuOptimizeMemory", [&window] { window.OptimizeMemoryUsage(); });
    OnClick(window, "mnuLoadAnotherBot", LoadAnotherInstance);
    OnClick(window, "mnuOpenDBCfg", [] { OpenInProgramFolder("Database Config.ini"); });
    OnClick(window, "mnuReadMe", [] { OpenInProgramFolder("ReadMe.html"); });
}
