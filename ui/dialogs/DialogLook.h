// The look the editor dialogs share: their font, blue notes and headings, separator lines,
// controls made with their object names, and the frame of the fixed-size windows with the way
// they take the keyboard focus and hand it back.
#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

inline const QColor NoteBlue(0, 0, 192);

// Tahoma 8.25, or a face of similar width where the system has no Tahoma: the font of every
// window laid out in twips, the main window and the About box included.
void SetDialogFont(QWidget& dialog);
// The frame of a window that cannot be resized: a caption, the system menu and a close box,
// and a minimize box where asked for; never a maximize box. Every fixed-size window of the
// program has it, the message and input boxes too.
enum class MinimizeBox { Without, With };
void SetFixedDialogFrame(QWidget& dialog, MinimizeBox minimize = MinimizeBox::Without);
// As the window closes with the keyboard focus, it hands the focus back to the window that was
// active when it showed; given the toolbar type, it also asks for the focus as it shows, unless
// shown without it. Every fixed-size window has it.
void ReturnFocusOnClose(QWidget& window);
// Whether the window manager draws the minimize and maximize boxes by the window's type alone,
// whatever the window asks for: Openbox, the X11 manager of desktops that name none or LXDE.
bool BoxesGoByWindowType(const QString& platform, const QString& desktop);
// The same for the platform and desktop the program runs on.
bool BoxesGoByWindowType();
// How wide a window must be for its caption to show whole in the title bar: the caption in the
// desktop's title face, bold as title bars draw it, beside the bar's icon and buttons.
int CaptionWidth(const QWidget& window, const QString& caption);
// Makes the widget's own font bold, keeping its face and size.
void SetBold(QWidget* widget);
void SetTextColour(QWidget* widget, const QColor& colour);

// A word-wrapped label in blue.
QLabel* MakeNote(QWidget* parent, const char* text);
// A word-wrapped label in the window's text colour.
QLabel* MakeText(QWidget* parent, const char* text);
QFrame* MakeSeparator(QWidget* parent);
// A drop-down list whose choice is one of its items.
QComboBox* MakeChoiceList(QWidget* parent, const char* name);
QLineEdit* MakeTextBox(QWidget* parent, const char* name);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption);
QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption);
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption);
// A button just wide enough for one character.
QPushButton* MakeSmallButton(QWidget* parent, const char* name, const char* caption);

// The row at the top of a profile editor: its caption, the list of profiles, and the + and -
// buttons (Command1 and Command2) that add and remove a profile.
struct ProfileRow {
    QComboBox* cboProfiles;
    QPushButton* Command1;
    QPushButton* Command2;
};
ProfileRow AddProfileRow(QWidget* parent, QBoxLayout* layout, const char* caption);
