// The copy window of the clan bans: replaces one configuration profile's list in the store by
// another's. Not modal; opened by its editor's copy button.
#pragma once

#include "ui/dialogs/ListCopyWindow.h"

class frmCopyClanbans : public ListCopyWindow {
    Q_OBJECT
public:
    explicit frmCopyClanbans(QWidget* parent = nullptr);
};
