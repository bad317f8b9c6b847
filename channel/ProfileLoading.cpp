#include "channel/ProfileLoading.h"

#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/ListPersistence.h"
#include "channel/OutgoingQueue.h"
#include "channel/UserDatabase.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsActions.h"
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
    ClearClanList();
}

void LoadSettings() {
    Announce("Reading configuration values...");
    ReadConfigValues();
    Announce("Writing configuration values...");
    WriteConfigValues();
    Announce("Importing moderation and display values...");
    ReadMenuValues(); // its setters that act at once ask for sweeps
}

// Each list is written back as read; entries the store holds as they are need no write.
void LoadLists() {
    StoredListEntries clans, users, phrases;
    Announce("Reading Clanbans...");
    ReadClanValues(true, &clans);
    Announce("Writing Clanbans...");
    WriteClanValues(&clans);
    Announce("Reading Database...");
    ReadDatabaseValues(true, &users);
    Announce("Writing Database...");
    WriteDatabaseValues(&users);
    Announce("Reading Phrasebans...");
    ReadPhraseValues(true, &phrases);
    Announce("Writing Phrasebans...");
    WritePhraseValues(&phrases);
}

} // namespace

QString ProfileCaption(const QString& profile) {
    return NoProfileCaption() + " -- Profile: " + profile;
}

QString NoProfileCaption() {
    return QString(ProgramTitle) + " " + GetBuildSuffix();
}

void LoadConfigurationProfile(bool reconnect, IProfileWindow& window) {
    // Defaults standing in for values that could not be read are no profile: nothing connects
    // on them, and nothing is written back.
    if (!RegistryAccess->Usable()) {
        AppendChatLine(ColorError, "The configuration profile " + Config->Profile() +
                                       " was not loaded, as its settings cannot be read.");
        Config->SetProfile(QString());
        window.ListsLoaded();
        return;
    }
    if (reconnect)
        ClearConnectionLists();
    ClearPhraseBans();
    ClearDatabase();
    ClearClanBans();
    // The user database is cleared before the settings load, so a sweep run then would take
    // no one for a friend: the sweeps asked for run, in order, once the lists are loaded.
    HeldSettingsActions sweeps;
    {
        // One transaction for the whole load and its write-back.
        clsRegistryAccess::Batch batch(*RegistryAccess);
        LoadSettings();
        LoadLists();
        sweeps.RunHeld();
        RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, Config->Profile());
    }
    window.SetCaption(ProfileCaption(Config->Profile()));
    window.ShowProfileMenuItems();
    window.LayoutMainWindow();
    window.ListsLoaded();
}

void ReadProfileListsAhead() {
    clsRegistryAccess::ReadAhead(
        SettingsRootKey, RootValueProfile,
        [](const QString& rootValue) {
            const QString profile = LastProfileOf(rootValue);
            return QStringList{ProfileSubkey(profile, ClanBansKey),
                               ProfileSubkey(profile, DatabaseKey),
                               ProfileSubkey(profile, PhrasebansKey)};
        },
        [](const QString& path, const QList<clsRegistryAccess::SubkeyTexts>& entries) {
            // The list's key is the path's last name.
            return PrepareListRead(path.section('\\', -1), entries);
        });
}
