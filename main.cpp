// Starts the program: its main window's Load handler is the whole of start-up.
#include "platform/Http.h"
#include "ui/main/WidgetPrompts.h"
#include "ui/main/Wiring.h"
#include "ui/main/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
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
