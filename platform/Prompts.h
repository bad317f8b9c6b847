// Modal message, input and file boxes, behind one small interface so that tests can
// answer them without a person.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class PromptIcon { None, Critical, Exclamation, Question, Information };
// YesNoDefaultNo: Yes and No with No the default, which Enter gives, for a question whose Yes
// loses something for good.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class IPrompts {
public:
    virtual ~IPrompts() = default;
    virtual PromptAnswer MessageBox(const QString& text, PromptButtons buttons, PromptIcon icon,
                                    const QString& title) = 0;
    // The text entered, or nothing when the box was cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // The file chosen for saving, or nothing when the box was cancelled. The box opens in the
    // folder `startIn`, and a name typed without an extension is given `defaultSuffix`.
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& filter,
                                                const QString& startIn,
                                                const QString& defaultSuffix) = 0;
};

// The prompts the program shows; must be installed (by the main window or a test) before use.
IPrompts& Prompts();
void SetPrompts(IPrompts* prompts);
