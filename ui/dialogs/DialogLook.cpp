#include "ui/dialogs/DialogLook.h"

#include "ui/dialogs/EnterKey.h"

#include <QApplication>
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
#include <QPointer>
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

// The window that was the active one when a window showed, which the focus goes back to when
// that window closes; kept as a child of the window, so it goes with it.
class OpenedFrom : public QObject {
public:
    OpenedFrom(QWidget& window, QWidget* from) : QObject(&window), from_(from) {}
    QWidget* From() const { return from_; }

private:
    QPointer<QWidget> from_;
};

// The class has no meta-object of its own, so it is told from the window's other children by
// its C++ type.
OpenedFrom* OpenedFromOf(const QWidget& window) {
    for (QObject* child : window.children())
        if (auto* opened = dynamic_cast<OpenedFrom*>(child))
            return opened;
    return nullptr;
}

// A window manager that takes a fixed-size window for a toolbar gives it no keyboard focus when
// it shows, and passes over the window behind it when it closes: the focus would land in the
// main window's send box, where Enter sends to the channel. So a window asks for the focus
// itself as the user opens it, and hands it back to the window it was opened from as it closes.
class FocusAcrossOpenAndClose : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow())
            return false;
        if (event->type() == QEvent::Show)
            Shown(*window);
        else if (event->type() == QEvent::Hide)
            Hidden(*window);
        return false;
    }

private:
    static void Shown(QWidget& window) {
        delete OpenedFromOf(window);
        QWidget* active = QApplication::activeWindow();
        new OpenedFrom(window, active != &window ? active : nullptr);
        // The type reaches the window system only from a window that has been made: each time
        // the window is about to show, made by then and not yet on the screen, it is told again.
        if (window.testAttribute(Qt::WA_X11NetWmWindowTypeToolBar)) {
            window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
            if (!window.testAttribute(Qt::WA_ShowWithoutActivating))
                window.activateWindow();
        }
    }
    // Only a window that has the focus hands it on: one shown without it leaves it alone. The
    // widgets have let go of the window by now; the window system has not yet.
    static void Hidden(QWidget& window) {
        if (!window.windowHandle() || QGuiApplication::focusWindow() != window.windowHandle())
            return;
        const OpenedFrom* opened = OpenedFromOf(window);
        QWidget* back = opened ? opened->From() : nullptr;
        if (!back)
            return;
        // Once the window has gone: a modal box still blocks the window behind it as it hides.
        QMetaObject::invokeMethod(
            back,
            [back] {
                if (back->isVisible())
                    back->activateWindow();
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void ReturnFocusOnClose(QWidget& window) {
    static FocusAcrossOpenAndClose* const filter = new FocusAcrossOpenAndClose;
    window.removeEventFilter(filter); // installed once, however often asked
    window.installEventFilter(filter);
}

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
    dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar,
                        minimize == MinimizeBox::Without && BoxesGoByWindowType());
    ReturnFocusOnClose(dialog);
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
