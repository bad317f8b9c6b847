// The Window and Help menus' commands and the items that open the program's own files or start
// another copy of the program.
#include "core/ChatLine.h"
#include "core/Version.h"
#include "platform/ProgramFiles.h"
#include "platform/Shell.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/MinimiseEcho.h"
#include "ui/main/frmMain.h"

#include <QDir>

namespace {

// A document the shell cannot open is not reported.
void OpenProgramFile(const QString& fileName) {
    Shell().OpenUrl(ProgramFile(fileName));
}

// The executable of this copy's folder, wherever the program was put.
void LoadAnotherInstance() {
    const QString program = QDir(ProgramFolder()).filePath(ProgramTitle);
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
    OnClick(window, "mnuOpenDBCfg", [] { OpenProgramFile("Database Config.ini"); });
    OnClick(window, "mnuReadMe", [] { OpenProgramFile("ReadMe.html"); });
}
