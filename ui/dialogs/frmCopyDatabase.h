// The copy window of the user database: replaces one configuration profile's list in the store by
// another's. Not modal; opened by its editor's copy button.
#pragma once

#include "ui/dialogs/ListCopyWindow.h"

class frmCopyDatabase : public ListCopyWindow {
    Q_OBJECT
public:
    explicit frmCopyDatabase(QWidget* parent = nullptr);
};
