/*
 * Runs the bot profile editor window: the constructor builds three multi-line boxes and a Save
 * button, covers the boxes with a waiting panel, and fixes the size and centres the window.
 * Form_Load sends the request for the profile, and ShowProfile, called once the profile arrives,
 * fills the boxes, removes the panel and enables Save. Line breaks are turned from CR LF to LF on
 * the way in and back to CR LF on the way out, so the server gets its own form.
 */
#include "ui/dialogs/frmEditUserProfile.h"

#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/DialogRequests.h"
#include "ui/dialogs/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Designed outer size in twips; the frame's side borders and the caption are taken off, so the
// numbers give the client area.
constexpr int WidthTwips = 4215;
constexpr int HeightTwips = 4095;
constexpr int SideBordersTwips = 120;

// The server's profile texts break lines with CR LF; the boxes with LF alone.
QString ShownText(const QString& value) {
    QString shown = value;
    // The argument is const, so the replacement works on a copy: "a\r\nb" is shown as "a\nb".
    return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString StoredText(const QPlainTextEdit* box) {
    // The reverse of ShownText: "a\nb" in a box is sent as "a\r\nb".
    return box->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// A multi-line box that Tab and Shift+Tab leave for the next or previous control, as the
// multi-line boxes of a dialog do; Ctrl+Tab types the tab.
class ProfileBox : public QPlainTextEdit {
public:
    explicit ProfileBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Only Ctrl with no other modifier types a tab; every other key, Shift+Tab included, goes
        // to the base class.
        if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier)
            insertPlainText(QStringLiteral("\t"));
        else
            QPlainTextEdit::keyPressEvent(event);
    }
};

QPlainTextEdit* MakeProfileBox(QWidget* parent, const char* name) {
    auto* box = new ProfileBox(parent);
    box->setObjectName(QLatin1String(name));
    // With the bar always there, the text width never changes as the text grows, so lines do not
    // rewrap when a bar would appear.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace

frmEditUserProfile::frmEditUserProfile(IBotProfileRequests& requests, QWidget* parent)
    : QDialog(parent), requests_(requests) {
    setObjectName("frmEditUserProfile");
    setWindowTitle("Quorvanel - Edit User Profile");
    SetFixedDialogFrame(*this);
    SetDialogFont(*this);
    SetupControls();
    // The designed width is too narrow for the caption in most title faces.
    setFixedSize(
        std::max(TwipsToPixels(WidthTwips - SideBordersTwips), CaptionWidth(*this, windowTitle())),
        TwipsToPixels(HeightTwips - CaptionAndBordersTwips));
    // With no primary screen the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmEditUserProfile::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    boxes_ = new QWidget(this);
    auto* fields = new QVBoxLayout(boxes_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    QLabel* sexLabel = MakeNote(boxes_, "Sex:");
    SetBold(sexLabel);
    txtSex = MakeProfileBox(boxes_, "txtSex");
    txtLocation = MakeProfileBox(boxes_, "txtLocation");
    txtDescription = MakeProfileBox(boxes_, "txtDescription");
    fields->addWidget(sexLabel);
    // Stretch factors 1, 1 and 3 share the spare height among the boxes in fifths, so Description
    // gets three fifths.
    fields->addWidget(txtSex, 1);
    fields->addWidget(MakeText(boxes_, "Location:"));
    fields->addWidget(txtLocation, 1);
    fields->addWidget(MakeText(boxes_, "Description:"));
    fields->addWidget(txtDescription, 3);
    outer->addWidget(boxes_, 1);
    cmdSave = MakeButton(this, "cmdSave", "Save");
    // Stays off until ShowProfile.
    cmdSave->setEnabled(false);
    outer->addWidget(cmdSave);

    // Laid over the boxes, in the window's own colour, until the profile arrives.
    pWait = new QWidget(this);
    pWait->setObjectName("pWait");
    pWait->setAutoFillBackground(true);
    auto* waiting = new QVBoxLayout(pWait);
    QLabel* notice = MakeNote(pWait, "Please wait retrieving your profile data...");
    notice->setAlignment(Qt::AlignCenter);
    waiting->addWidget(notice);
    // The panel is not in a layout, so raise puts it above boxes_, which was created earlier;
    // resizeEvent sizes it.
    pWait->raise();

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmEditUserProfile::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Activating the layout first gives boxes_ its new geometry; without it the panel would be
    // placed over the old one.
    layout()->activate();
    pWait->setGeometry(boxes_->geometry());
}

void frmEditUserProfile::Form_Load() {
    requests_.RequestBotProfile();
}

void frmEditUserProfile::ShowProfile(const QString& sex, const QString& location,
                                     const QString& description) {
    txtSex->setPlainText(ShownText(sex));
    txtLocation->setPlainText(ShownText(location));
    txtDescription->setPlainText(ShownText(description));
    pWait->hide();
    arrived_ = true;
    cmdSave->setEnabled(true);
}

void frmEditUserProfile::cmdSave_Click() {
    // Save is also reachable by calling the method directly, so this guard keeps empty boxes from
    // being sent before the profile arrives.
    if (!arrived_)
        return;
    requests_.SaveBotProfile(StoredText(txtSex), StoredText(txtLocation),
                             StoredText(txtDescription));
}
