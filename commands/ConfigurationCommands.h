// Commands that change the logon settings of the loaded profile. Each replies first and then
// stores its argument through the setting's setter; none reconnects, so the new values count
// from the next logon on. No reply repeats a password or a key. A value that would leave the
// setting unusable (an empty or blank argument) is refused with a reply and not stored.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void SetChannelCommand(const CommandSpeaker& speaker, const QString& argument);
void SetUserNameCommand(const CommandSpeaker& speaker, const QString& argument);
void SetPasswordCommand(const CommandSpeaker& speaker, const QString& argument);
void SetProductCommand(const CommandSpeaker& speaker, const QString& argument);
void SetCDKeyCommand(const CommandSpeaker& speaker, const QString& argument);
void SetExpansionCDKeyCommand(const CommandSpeaker& speaker, const QString& argument);
void SetServerCommand(const CommandSpeaker& speaker, const QString& argument);
void SetTriggerCommand(const CommandSpeaker& speaker, const QString& argument);
