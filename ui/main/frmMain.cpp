#include "ui/main/frmMain.h"

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) { setObjectName("frmMain"); }
