// Enter as every desktop dialog takes it: on a focused button it presses the button, and in a
// box that has a button of its own (a list editor's name box and its Add button) it presses
// that button.
#pragma once

class QLineEdit;
class QPushButton;

// Enter, or the keypad's Enter, on the button while it has the focus clicks it, as Space does.
void EnterPressesWhenFocused(QPushButton& button);
// Enter in the box clicks the button: the button is the dialog's default, and shows so, while
// the box has the focus, and only then.
void EnterInBoxPresses(QLineEdit& box, QPushButton& button);
