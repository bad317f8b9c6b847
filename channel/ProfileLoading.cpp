#include "channel/ProfileLoading.h"

#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ListPersistence.h"
#include "channel/OutgoingQueue.h"
#include "channel/UserDatabase.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/Version.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"

namespace {

void Announce(const QString& step) {
    AppendChatLine(ColorStatus, step);
}

void ClearConnectionLists() {
    ClearChannelUsers();
    ClearBannedList();
    ClearQueue();
    // The clan member list is emptied here too once it exists.
}

void LoadSettings() {
    Announce("Reading configuration values...");
    ReadConfigValues();
    Announce("Writing configuration values...");
    WriteConfigValues();
    Announce("Importing moderation and display values...");
    ReadMenuValues(); // its setters that act at once may queue bans
}

void LoadLists() {
    Announce("Reading Clanbans...");
    ReadClanValues(true);
    Announce("Writing Clanbans...");
    WriteClanValues();
    Announce("Reading Database...");
    ReadDatabaseValues(true);
    Announce("Writing Database...");
    WriteDatabaseValues();
    Announce("Reading Phrasebans...");
    ReadPhraseValues(true);
    Announce("Writing Phrasebans...");
    WritePhraseValues();
}

} // namespace

QString ProfileCaption(const QString& profile) {
    return "Quorvanel " + GetBuildSuffix() + " -- Profile: " + profile;
}

void LoadConfigurationProfile(bool reconnect, IProfileWindow& window) {
    // Defaults standing in for values that could not be read are no profile: nothing connects
    // on them, and nothing is written back.
    if (!RegistryAccess->Usable()) {
        AppendChatLine(ColorError, "The configuration profile " + Config->Profile() +
                                       " was not loaded, as its settings cannot be read.");
        Config->SetProfile(QString());
        return;
    }
    if (reconnect)
        ClearConnectionLists();
    ClearPhraseBans();
    ClearDatabase();
    ClearClanBans();
    LoadSettings();
    LoadLists();
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, Config->Profile());
    window.SetCaption(ProfileCaption(Config->Profile()));
    window.ShowProfileMenuItems();
    window.LayoutMainWindow();
}
