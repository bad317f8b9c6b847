#include "commands/ConfigurationCommands.h"

#include "commands/CommandReplies.h"
#include "core/Globals.h"
#include "core/clsConfig.h"

namespace {

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

using TextSetter = void (clsConfig::*)(const QString&);

// The commands that store their argument as it is, refusing only a blank one.
void StoreText(const CommandSpeaker& speaker, const QString& argument, TextSetter store,
               const QString& done, const QString& refused) {
    if (IsBlank(argument)) {
        Reply(speaker, refused);
        return;
    }
    Reply(speaker, done);
    (Config.get()->*store)(argument);
}

bool IsProductCode(const QString& upperCode) {
    for (const char* code : {"STAR", "SEXP", "W2BN", "D2DV", "D2XP", "WAR3", "W3XP"})
        if (upperCode == QLatin1String(code))
            return true;
    return false;
}

bool IsCDKeyLength(const QString& key) {
    return key.size() == 13 || key.size() == 16 || key.size() == 26;
}

void StoreKey(const CommandSpeaker& speaker, const QString& key, TextSetter store,
              const QString& done, const QString& refused) {
    if (!IsCDKeyLength(key)) {
        Reply(speaker, refused);
        return;
    }
    Reply(speaker, done);
    (Config.get()->*store)(key.toUpper());
}

} // namespace

void SetChannelCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetChannel, "Successfully changed home channel.",
              "Invalid home channel.");
}

void SetUserNameCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetUserName, "Successfully changed username.",
              "Invalid username.");
}

void SetPasswordCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetPassword, "Successfully changed password.",
              "Invalid password.");
}

void SetServerCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetServer, "Successfully changed server.",
              "Invalid server.");
}

void SetProductCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString product = argument.toUpper();
    if (!IsProductCode(product)) {
        Reply(speaker, "Invalid product ID.");
        return;
    }
    Reply(speaker, "Successfully changed product.");
    Config->SetProductID(product);
}

void SetCDKeyCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreKey(speaker, argument, &clsConfig::SetCDKey, "Successfully changed cdkey.",
             "Invalid cdkey length.");
}

void SetExpansionCDKeyCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreKey(speaker, argument, &clsConfig::SetExpansionCdkey,
             "Successfully changed expansion cdkey.", "Invalid expansion cdkey length.");
}

// The trigger is one character; a blank one could never begin a command in the channel.
void SetTriggerCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString trigger = FirstCharacter(argument);
    if (IsBlank(trigger)) {
        Reply(speaker, "Invalid trigger.");
        return;
    }
    Reply(speaker, "Successfully changed trigger to: " + trigger);
    Config->SetTrigger(trigger);
}
