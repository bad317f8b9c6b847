#include "ui/dialogs/DialogLook.h"

#include "ui/dialogs/EnterKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

void SetDialogFont(QWidget& dialog) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    // Where Tahoma is missing, the condensed cut of the fallback face is about as wide, which
    // keeps the designed pages' text within them.
    if (!QFontDatabase::hasFamily(font.family()))
        font.setStretch(QFont::Condensed);
    dialog.setFont(font);
}

bool BoxesGoByWindowType(const QString& platform, const QString& desktop) {
    if (platform != QLatin1String("xcb"))
        return false;
    return desktop.isEmpty() || desktop.contains(QLatin1String("openbox"), Qt::CaseInsensitive) ||
           desktop.contains(QLatin1String("LXDE"), Qt::CaseInsensitive);
}

bool BoxesGoByWindowType() {
    return BoxesGoByWindowType(QGuiApplication::platformName(),
                               qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

namespace {

// The window type reaches the window system only from a window that has been made: each time
// the window is about to show, made by then and not yet on the screen, it is told again. Such a
// window manager gives a new toolbar no keyboard focus, which would leave the user typing into
// the window behind it: one the user opened asks for the focus itself.
class ToolbarTypeOnShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window &&
            window->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar)) {
            window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
            if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
                window->activateWindow();
        }
        return false;
    }
};

} // namespace

void SetFixedDialogFrame(QWidget& dialog, MinimizeBox minimize) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint |
                            Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize == MinimizeBox::With)
        flags |= Qt::WindowMinimizeButtonHint;
    dialog.setWindowFlags(flags);
    // Such a window manager leaves both boxes off a window of the toolbar type only, and treats
    // it as a dialog otherwise. A window with a minimize box keeps the dialog type and with it
    // a maximize box that does nothing there.
    const bool toolbar = minimize == MinimizeBox::Without && BoxesGoByWindowType();
    dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, toolbar);
    static ToolbarTypeOnShow* const onShow = new ToolbarTypeOnShow;
    if (toolbar)
        dialog.installEventFilter(onShow);
}

int CaptionWidth(const QWidget& window, const QString& caption) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int titleBarItems = 5 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(titleFont).horizontalAdvance(caption) + titleBarItems;
}

void SetBold(QWidget* widget) {
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel* MakeText(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

QLabel* MakeNote(QWidget* parent, const char* text) {
    QLabel* label = MakeText(parent, text);
    SetTextColour(label, NoteBlue);
    return label;
}

QFrame* MakeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QComboBox* MakeChoiceList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    return list;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    EnterPressesWhenFocused(*button);
    return button;
}

QPushButton* MakeSmallButton(QWidget* parent, const char* name, const char* caption) {
    QPushButton* button = MakeButton(parent, name, caption);
    button->setFixedWidth(button->fontMetrics().height() + 10);
    return button;
}

ProfileRow AddProfileRow(QWidget* parent, QBoxLayout* layout, const char* caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QLatin1String(caption), parent));
    const ProfileRow controls{MakeChoiceList(parent, "cboProfiles"),
                              MakeSmallButton(parent, "Command1", "+"),
                              MakeSmallButton(parent, "Command2", "-")};
    row->addWidget(controls.cboProfiles, 1);
    row->addWidget(controls.Command1);
    row->addWidget(controls.Command2);
    layout->addLayout(row);
    return controls;
}
