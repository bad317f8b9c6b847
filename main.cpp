// Starts the program: its main window's Load handler is the whole of start-up.
#include "ui/main/WidgetPrompts.h"
#include "ui/main/Wiring.h"
#include "ui/main/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName("Quorvanel");
    WidgetPrompts prompts;
    WirePrompts(prompts);
    frmMain window; // wires the layers below and its own panes into them
    prompts.SetParent(&window);
    if (!window.Form_Load())
        return 1;
    return app.exec();
}
