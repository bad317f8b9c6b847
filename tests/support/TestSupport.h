// Shared fixtures for the tests: a fresh settings folder, a chat-line recorder, a clock
// installed for the test's lifetime and scripted prompts.
#pragma once

#include "core/ChatLine.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Prompts.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace testsupport {

// Points QUORVANEL_HOME at a new empty folder for as long as it lives.
class FreshHome {
public:
    FreshHome();
    ~FreshHome();
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Records every chat line instead of showing it.
class ChatRecorder : public IChatWriter {
public:
    ChatRecorder() { SetChatWriter(this); }
    ~ChatRecorder() override { SetChatWriter(nullptr); }
    void AppendChatLine(const ChatLine& line) override { lines.append(line); }
    // The text of each line, its segments joined.
    QStringList Texts() const;
    bool Contains(ChatColor color, const QString& text) const;
    void Clear() { lines.clear(); }
    QList<ChatLine> lines;
};

// Installs a manual clock for as long as it lives.
class ScopedClock : public ManualClock {
public:
    ScopedClock() { SetClock(this); }
    ~ScopedClock() override { SetClock(nullptr); }
};

struct PromptCall {
    QString text;
    PromptButtons buttons;
    PromptIcon icon;
    QString title;
};

// Answers every box from a script and records what was asked.
class ScriptedPrompts : public IPrompts {
public:
    ScriptedPrompts() { SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(nullptr); }
    PromptAnswer MessageBox(const QString& text, PromptButtons buttons, PromptIcon icon,
                            const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& filter,
                                        const QString& startIn,
                                        const QString& defaultSuffix) override;

    QList<PromptCall> calls;
    // Taken in order; when empty the box's default: Ok, Yes, or No for YesNoDefaultNo.
    QList<PromptAnswer> answers;
    QList<std::optional<QString>> inputs; // taken in order; cancelled when empty
    std::optional<QString> saveFileName;
    QStringList saveStartFolders; // where each save box opened
};

// Installed for as long as it lives: records every fetch and answers it at once with the
// answer the test chose (a failed fetch when none).
class RecordingHttp : public IHttp {
public:
    RecordingHttp() { SetHttp(this); }
    ~RecordingHttp() override { SetHttp(nullptr); }
    void Fetch(const QUrl& url, qsizetype maxBytes, Done done) override {
        urls << url;
        limit = maxBytes;
        done(answer);
    }
    QList<QUrl> urls;
    qsizetype limit = 0;
    std::optional<QByteArray> answer;
};

} // namespace testsupport
