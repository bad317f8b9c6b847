#include "ui/main/SendBox.h"

#include "channel/CommandText.h"
#include "ui/main/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QString ClipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

// A bot command line keeps no secret in the history: the argument of a password or key command
// shows as a mask.
QString HistoryEntry(const QString& line) {
    return line.startsWith('/') ? "/" + MaskSecretArguments(line.mid(1)) : line;
}

bool IsPlainCtrlV(const QKeyEvent* key) {
    return key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier;
}

} // namespace

SendBox::SendBox(QWidget* parent) : QComboBox(parent) {
    setObjectName("cmbSend");
    setEditable(true);
    // The history is for the arrow keys: a completer would finish a line the user never typed,
    // and Enter would send it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setMaxCount(INT_MAX);
    SetColours(this, Qt::black, Qt::white);
    SetColours(lineEdit(), Qt::black, Qt::white);
    // Keys reach the box itself or, more often, its line edit.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    // Lines may also arrive by the box's context menu, a drop or the selection's paste.
    connect(lineEdit(), &QLineEdit::textEdited, this, &SendBox::SendLinesTakenIn);
}

bool SendBox::eventFilter(QObject* watched, QEvent* event) {
    const bool sendBox = watched == this || watched == lineEdit();
    if (!sendBox || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QComboBox::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendBoxEnter();
            return true;
        }
        // Several lines are sent here; the box's own paste would only put them back in.
        if (IsPlainCtrlV(key) && !key->isAutoRepeat() && HoldsLineBreak(ClipboardText())) {
            PasteLines();
            return true;
        }
    } else if (IsPlainCtrlV(key) && !key->isAutoRepeat()) {
        ClearAfterPaste();
    }
    return QComboBox::eventFilter(watched, event);
}

void SendBox::SendBoxEnter() {
    const QString line = currentText();
    if (line.startsWith('/')) {
        if (!routes_.processCommand(line.mid(1)))
            routes_.addToQueue(line);
    } else {
        routes_.addToQueue(line);
    }
    AddToHistory(HistoryEntry(line));
    EmptySendBox();
}

void SendBox::PasteLines() {
    const QString text = ClipboardText();
    if (HoldsLineBreak(text))
        QueueEachLine(text);
    ClearAfterPaste();
}

// Text of several lines that reached the box by any other way than Ctrl+V is sent as a paste
// is: each line queued as it stands. What was typed before it joins its first line.
void SendBox::SendLinesTakenIn(const QString& text) {
    if (!HoldsLineBreak(text))
        return;
    EmptySendBox();
    QueueEachLine(text);
}

void SendBox::QueueEachLine(const QString& text) {
    for (const QString& piece : SplitAtLineBreaks(text)) {
        routes_.addToQueue(piece);
        AddToHistory(piece);
    }
}

void SendBox::ClearAfterPaste() {
    const QString text = ClipboardText();
    if (HoldsLineBreak(text))
        EmptySendBox();
}

void SendBox::AddToHistory(const QString& line) {
    // Adding keeps the box's text as it was: the first entry would otherwise fill the box.
    const QString typed = currentText();
    addItem(line);
    setEditText(typed);
}

void SendBox::EmptySendBox() {
    setCurrentIndex(-1);
    clearEditText();
}
