// The send box: Enter sends the typed line, Ctrl+V of several lines queues each of them.
#include "ui/main/frmMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString ClipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool IsPlainCtrlV(const QKeyEvent* key) {
    return key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier;
}

} // namespace

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const bool sendBox = watched == cmbSend || (cmbSend && watched == cmbSend->lineEdit());
    if (!sendBox || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QMainWindow::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendBoxEnter();
            return true;
        }
        if (IsPlainCtrlV(key) && !key->isAutoRepeat())
            PasteLines(); // the box's own paste follows; the release clears it again
    } else if (IsPlainCtrlV(key) && !key->isAutoRepeat()) {
        ClearAfterPaste();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::SendBoxEnter() {
    const QString line = cmbSend->currentText();
    if (line.startsWith('/')) {
        if (!sendRoutes_.processCommand(line.mid(1)))
            sendRoutes_.addToQueue(line);
    } else {
        sendRoutes_.addToQueue(line);
    }
    AddToHistory(line);
    EmptySendBox();
}

void frmMain::PasteLines() {
    const QString text = ClipboardText();
    if (text.contains("\r\n")) {
        for (const QString& piece : text.split("\r\n")) {
            sendRoutes_.addToQueue(piece);
            AddToHistory(piece);
        }
    }
    ClearAfterPaste();
}

void frmMain::ClearAfterPaste() {
    const QString text = ClipboardText();
    if (!text.isEmpty() && text.contains("\r\n"))
        EmptySendBox();
}

void frmMain::AddToHistory(const QString& line) {
    // Adding keeps the box's text as it was: the first entry would otherwise fill the box.
    const QString typed = cmbSend->currentText();
    cmbSend->addItem(line);
    cmbSend->setEditText(typed);
}

void frmMain::EmptySendBox() {
    cmbSend->setCurrentIndex(-1);
    cmbSend->clearEditText();
}
