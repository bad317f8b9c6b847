// Who gave a command: the operator at the keyboard (the console) or a chat user. The console
// is its own kind of speaker, never "a user with an empty name", so a chat event that
// carries no name cannot borrow the console's rights.
#pragma once

#include <QString>

class CommandSpeaker {
public:
    static CommandSpeaker Console() { return CommandSpeaker(true, QString()); }
    // A chat user by the name the server sent; the rank that applies is looked up once here.
    static CommandSpeaker User(const QString& name) { return CommandSpeaker(false, name); }

    bool IsConsole() const { return console_; }
    // The user's name; empty for the console, whose replies are shown in the chat window.
    const QString& Name() const { return name_; }
    // The rank text of the user's database entry; empty for the console and for a user
    // without a ranked entry.
    const QString& RankText() const { return rankText_; }
    // The console has every right; a user may give a command when the user's rank grants its
    // permission name.
    bool MayUse(const QString& permission) const;

private:
    CommandSpeaker(bool console, const QString& name);

    bool console_;
    QString name_;
    QString rankText_;
};
