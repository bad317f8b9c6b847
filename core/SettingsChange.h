// A change of the loaded profile's settings that holds only once the store has kept it.
#pragma once

#include <functional>

// Runs `change`, calls of the settings' and logon settings' setters, as one store write, with
// the moderation work the setters ask for held back. True when the store kept every write: the
// work then runs. Otherwise nothing of it is kept: the settings in memory go back to what they
// were, their menu items with them, and the work is dropped; tooLong, when given, tells whether
// a text too long to be stored was among the writes.
bool StoreSettingsChange(const std::function<void()>& change, bool* tooLong = nullptr);

// Runs what a setter tells of its new value (a chat line) now, or, during a change above, once
// the store has kept it: a change the store refused is never told as made.
void RunOnceKept(const std::function<void()>& work);
