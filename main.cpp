// Starts the program: its main window's Load handler is the whole of start-up.
#include "channel/ProfileLoading.h"
#include "platform/Http.h"
#include "ui/main/FontConfiguration.h"
#include "ui/main/WidgetPrompts.h"
#include "ui/main/Wiring.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    StartLoadingFontConfiguration();
    // Past a file-size limit a write fails, as it does on a full disk, and the program says so;
    // the signal would end the program instead.
    std::signal(SIGXFSZ, SIG_IGN);
    ReadProfileListsAhead(); // first, so that the lists are ready by the profile load
    QApplication app(argc, argv);
    app.setApplicationName("Quorvanel");
    // Closing the main window ends the program; a box closed while the window sits in the
    // tray must not.
    app.setQuitOnLastWindowClosed(false);
    WidgetPrompts prompts;
    NetworkHttp http;
    WirePlatform(prompts, http);
    frmMain window; // wires the layers below and its own panes into them
    prompts.SetParent(&window);
    if (!window.Form_Load(frmMain::Rest::AfterFirstTurn))
        return 1;
    return app.exec();
}
