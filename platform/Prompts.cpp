/*
 * Holds the installed prompt interface; Prompts asserts that one is installed before returning it.
 */
#include "platform/Prompts.h"

#include <QtGlobal>

namespace {
IPrompts* installed = nullptr;
}

IPrompts& Prompts() {
    Q_ASSERT_X(installed, "Prompts", "no prompt interface installed");
    return *installed;
}

void SetPrompts(IPrompts* prompts) {
    installed = prompts;
}
