#include "ui/main/WidgetPrompts.h"

#include "ui/dialogs/DialogLook.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QMessageBox::Icon ToIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A box at least as wide as its caption needs in the title bar; the window manager cuts a
// longer caption. The box sizes itself by its layout, so it is the text box that is made wide
// enough.
void FitToCaption(QInputDialog& box) {
    const int caption = CaptionWidth(box, box.windowTitle());
    box.sizeHint(); // lays the box out
    const QMargins margins = box.layout()->contentsMargins();
    if (auto* text = box.findChild<QLineEdit*>())
        text->setMinimumWidth(caption - margins.left() - margins.right());
}

} // namespace

// A box belongs to the window the user works in, which the focus goes back to when it closes:
// an editor's question returns to the editor.
QWidget* WidgetPrompts::Owner() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return parent_;
}

PromptAnswer WidgetPrompts::MessageBox(const QString& text, PromptButtons buttons, PromptIcon icon,
                                       const QString& title) {
    QMessageBox box(ToIcon(icon), title, text, ToButtons(buttons), Owner());
    SetFixedDialogFrame(box);
    if (buttons == PromptButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        return PromptAnswer::Ok;
    }
}

std::optional<QString> WidgetPrompts::InputBox(const QString& prompt, const QString& title,
                                               const QString& defaultText) {
    QInputDialog box(Owner());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    SetFixedDialogFrame(box);
    FitToCaption(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// The box adds the suffix itself, so that it asks before replacing the file of that name.
std::optional<QString> WidgetPrompts::SaveFileName(const QString& title, const QString& filter,
                                                   const QString& startIn,
                                                   const QString& defaultSuffix) {
    QFileDialog box(Owner(), title, startIn, filter);
    ReturnFocusOnClose(box);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setDefaultSuffix(defaultSuffix);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = box.selectedFiles().constFirst();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
