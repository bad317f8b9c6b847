/*
 * Out-of-line members of the shared test fixtures. FreshHome saves QUORVANEL_HOME and puts it
 * back, ChatRecorder searches the lines it recorded, and ScriptedPrompts records every box and
 * answers it from its queues or a default.
 */
#include "tests/support/TestSupport.h"

namespace testsupport {

FreshHome::FreshHome() : previous_(qgetenv("QUORVANEL_HOME")) {
    qputenv("QUORVANEL_HOME", dir_.path().toLocal8Bit());
}

FreshHome::~FreshHome() {
    // An empty saved value means unset, so a variable that was set but empty before the test ends
    // up unset.
    if (previous_.isEmpty())
        qunsetenv("QUORVANEL_HOME");
    else
        qputenv("QUORVANEL_HOME", previous_);
}

QStringList ChatRecorder::Texts() const {
    QStringList texts;
    // Segments are joined with no separator.
    for (const ChatLine& line : lines) {
        QString text;
        for (const ChatSegment& segment : line)
            text += segment.text;
        texts << text;
    }
    return texts;
}

// One segment must match both the colour and the whole text; text split across segments is not
// found.
bool ChatRecorder::Contains(ChatColor color, const QString& text) const {
    for (const ChatLine& line : lines)
        for (const ChatSegment& segment : line)
            if (segment.color == color && segment.text == text)
                return true;
    return false;
}

PromptAnswer ScriptedPrompts::MessageBox(const QString& text, PromptButtons buttons,
                                         PromptIcon icon, const QString& title) {
    calls.append({text, buttons, icon, title});
    // Answers are consumed in order; once none are left, YesNoDefaultNo gives No, YesNo and
    // YesNoCancel give Yes, and any other buttons give Ok.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons == PromptButtons::YesNoDefaultNo)
        return PromptAnswer::No;
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
}

std::optional<QString> ScriptedPrompts::InputBox(const QString& prompt, const QString& title,
                                                 const QString&) {
    // Recorded as an OkCancel box with no icon, so tests read input boxes from calls like message
    // boxes; the default text is ignored.
    calls.append({prompt, PromptButtons::OkCancel, PromptIcon::None, title});
    return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
}

std::optional<QString> ScriptedPrompts::SaveFileName(const QString& title, const QString&,
                                                     const QString& startIn, const QString&) {
    // The title is recorded as both text and title. saveFileName is returned on every call and is
    // never consumed.
    calls.append({title, PromptButtons::OkCancel, PromptIcon::None, title});
    saveStartFolders << startIn;
    return saveFileName;
}

} // namespace testsupport
