// Starts the program: its main window's Load handler is the whole of start-up.
#include "channel/ProfileLoading.h"
#include "platform/Http.h"
#include "ui/main/FontConfiguration.h"
#include "ui/main/WidgetPrompts.h"
#include "ui/main/Wiring.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <csignal>
#include <malloc.h>

int main(int argc, char* argv[]) {
    // Each thread that reads the profile's lists gets a heap of its own, which the C library
    // grows a page at a time, each growth a call that holds up every thread's first touch of
    // new memory; room for some megabytes at each growth keeps those calls few.
    mallopt(M_TOP_PAD, 8 * 1024 * 1024);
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
