// What the program says when something needs a loaded configuration profile and none is
// loaded (the second copy of the program, or the loaded profile deleted in the editor): one
// wording for every refusal, and the hint that ends every line or box that shows one.
#pragma once

#include <QString>

// Whether a configuration profile is loaded, below whose key its settings and lists are kept.
bool ProfileLoaded();

// " A profile needs to be loaded in order for this bot to function press Ctrl+O to
// create/load a profile."
QString LoadProfileHint();

// Why something was not done: "<notDone>: no configuration profile is loaded." This is the
// form whispered to a user of the channel, who cannot press Ctrl+O for the bot.
QString NoProfileReason(const QString& notDone);

// The same as the chat window or a box shows it, ended by the hint.
QString NoProfileRefusal(const QString& notDone);
