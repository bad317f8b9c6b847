// Starts the program: its main window's Load handler is the whole of start-up.
#include "ui/main/WidgetPrompts.h"
#include "ui/main/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName("Quorvanel");
    WidgetPrompts prompts;
    SetPrompts(&prompts);
    frmMain window;
    prompts.SetParent(&window);
    if (!window.Form_Load())
        return 1;
    return app.exec();
}
