// The look the editor dialogs share: their font, blue notes and headings, separator lines, and
// controls made with their object names.
#pragma once

#include <QColor>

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
// and a minimize box where asked for.
enum class MinimizeBox { Without, With };
void SetFixedDialogFrame(QWidget& dialog, MinimizeBox minimize = MinimizeBox::Without);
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
