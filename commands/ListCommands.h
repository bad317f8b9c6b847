// Commands that look up and edit the user database, the phrase bans and the clan bans. Every
// refusal is a reply naming its reason; every change reaches the profile's store at once.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void FindUserCommand(const CommandSpeaker& speaker, const QString& argument);
// "name rank": adds the name with the rank's own name, within the rights of the speaker's
// rank (its CanAddRanks).
void AddUserCommand(const CommandSpeaker& speaker, const QString& argument);
// Removes the entry of exactly that name, within the rights of the speaker's rank (its
// CanDelRanks).
void DelUserCommand(const CommandSpeaker& speaker, const QString& argument);
void AddPhraseCommand(const CommandSpeaker& speaker, const QString& argument);
void FindPhraseCommand(const CommandSpeaker& speaker, const QString& argument);
void DelPhraseCommand(const CommandSpeaker& speaker, const QString& argument);
void AddClanCommand(const CommandSpeaker& speaker, const QString& argument);
void FindClanCommand(const CommandSpeaker& speaker, const QString& argument);
void DelClanCommand(const CommandSpeaker& speaker, const QString& argument);

// The answers to the search words and to "addphrase" given without an argument.
void SearchPromptCommand(const CommandSpeaker& speaker, const QString& argument);
void AddPhraseSyntaxCommand(const CommandSpeaker& speaker, const QString& argument);
