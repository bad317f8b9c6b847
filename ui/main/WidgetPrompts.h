// The prompts the program shows a person: message, input and save-file boxes.
#pragma once

#include "platform/Prompts.h"

class QWidget;

class WidgetPrompts : public IPrompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    PromptAnswer MessageBox(const QString& text, PromptButtons buttons, PromptIcon icon,
                            const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& filter,
                                        const QString& startIn,
                                        const QString& defaultSuffix) override;

private:
    // The active window when there is one, else parent_; each box uses it as its owner.
    QWidget* Owner() const;
    // May be null and may be changed by SetParent; it is used only while no window is active.
    QWidget* parent_;
};
