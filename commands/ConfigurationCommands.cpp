#include "commands/ConfigurationCommands.h"

#include "commands/CommandReplies.h"
#include "core/Globals.h"
#include "core/clsConfig.h"

namespace {

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

using TextSetter = void (clsConfig::*)(const QString&);

// The value goes through a setter that writes it to the profile at once; the reply tells how
// the write went: `done`, or that the change of `what` could not be saved.
void StoreAndReply(const CommandSpeaker& speaker, TextSetter store, const QString& value,
                   const QString& done, const QString& what) {
    ReplyToChange(
        speaker, [&] { (Config.get()->*store)(value); }, done,
        [&] { return "Failed to change " + what; });
}

// The commands that store their argument as it is, refusing only a blank one.
void StoreText(const CommandSpeaker& speaker, const QString& argument, TextSetter store,
               const QString& done, const QString& what, const QString& refused) {
    if (IsBlank(argument))
        Reply(speaker, refused);
    else
        StoreAndReply(speaker, store, argument, done, what);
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

// The password and the keys are kept in memory only, until the next profile load; without a
// profile that load would be the first use, and it replaces them, so they are refused.
void KeepSecret(const CommandSpeaker& speaker, const QString& value, TextSetter keep,
                const QString& done, const QString& what) {
    if (!ProfileLoadedOrRefused(speaker, "Failed to change " + what))
        return;
    Reply(speaker, done);
    (Config.get()->*keep)(value);
}

void KeepKey(const CommandSpeaker& speaker, const QString& key, TextSetter keep,
             const QString& done, const QString& what, const QString& refused) {
    if (IsCDKeyLength(key))
        KeepSecret(speaker, key.toUpper(), keep, done, what);
    else
        Reply(speaker, refused);
}

} // namespace

void SetChannelCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetChannel, "Successfully changed home channel.",
              "home channel", "Invalid home channel.");
}

void SetUserNameCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetUserName, "Successfully changed username.",
              "username", "Invalid username.");
}

void SetPasswordCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (IsBlank(argument))
        Reply(speaker, "Invalid password.");
    else
        KeepSecret(speaker, argument, &clsConfig::SetPassword, "Successfully changed password.",
                   "password");
}

void SetServerCommand(const CommandSpeaker& speaker, const QString& argument) {
    StoreText(speaker, argument, &clsConfig::SetServer, "Successfully changed server.", "server",
              "Invalid server.");
}

void SetProductCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString product = argument.toUpper();
    if (!IsProductCode(product))
        Reply(speaker, "Invalid product ID.");
    else
        StoreAndReply(speaker, &clsConfig::SetProductID, product, "Successfully changed product.",
                      "product");
}

void SetCDKeyCommand(const CommandSpeaker& speaker, const QString& argument) {
    KeepKey(speaker, argument, &clsConfig::SetCDKey, "Successfully changed cdkey.", "cdkey",
            "Invalid cdkey length.");
}

void SetExpansionCDKeyCommand(const CommandSpeaker& speaker, const QString& argument) {
    KeepKey(speaker, argument, &clsConfig::SetExpansionCdkey,
            "Successfully changed expansion cdkey.", "expansion cdkey",
            "Invalid expansion cdkey length.");
}

// The trigger is one character; a blank one could never begin a command in the channel.
void SetTriggerCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString trigger = FirstCharacter(argument);
    if (IsBlank(trigger))
        Reply(speaker, "Invalid trigger.");
    else
        StoreAndReply(speaker, &clsConfig::SetTrigger, trigger,
                      "Successfully changed trigger to: " + trigger, "trigger");
}
