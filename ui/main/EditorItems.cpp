// The menu items that open an editor or viewer: each checks what its dialog needs, says why
// it cannot open, or calls the dialog's opener.
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/Version.h"
#include "core/clsConfig.h"
#include "platform/Prompts.h"
#include "ui/main/LogonState.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/WindowHooks.h"
#include "ui/main/frmMain.h"

namespace {

// The profile can be deleted in the profile editor while these items are shown.
void OpenWithProfile(const QString& what, std::function<void()> WindowHooks::*opener) {
    // Without a loaded profile the item writes an error line to chat, naming the action passed in
    // what together with the load hint, and opens nothing.
    if (!ProfileLoaded()) {
        AppendChatLine(ColorError, "Cannot " + what + " for a null profile." + LoadProfileHint());
        return;
    }
    // opener points at one std::function member of WindowHooks, and that member is read from the
    // installed hooks at each click, not when the item was wired.
    Open(InstalledWindowHooks().*opener);
}

void WriteYourProfile(const frmMain& window) {
    // Unlike the other refusals, this one shows a message box rather than a chat line.
    if (!window.LoggedOn()) {
        Prompts().MessageBox("You cannot edit your profile when you are not logged in to "
                             "Battle.Net!",
                             PromptButtons::Ok, PromptIcon::Exclamation, ProgramTitle);
        return;
    }
    Open(InstalledWindowHooks().openBotProfileEditor);
}

void CreateNewClan(const frmMain& window) {
    // When the user is not logged on, the click does nothing and shows no message, unlike
    // WriteYourProfile.
    if (!window.LoggedOn())
        return;
    // The product check comes after the logon check, so a user who is logged off never sees this
    // error.
    if (!ProfileIsWarcraftIII()) {
        AppendChatLine(ColorError,
                       "[BNET] Cannot create a clan, you must be on a WarCraft III product.");
        return;
    }
    Open(InstalledWindowHooks().openClanCreator);
}

} // namespace

void WireEditorItems(frmMain& window) {
    // Wires an item whose click goes through OpenWithProfile; the lambda copies what, a pointer to
    // a string literal, and opener into each click handler.
    const auto withProfile = [&window](const char* item, const char* what,
                                       std::function<void()> WindowHooks::*opener) {
        OnClick(window, item, [what, opener] { OpenWithProfile(what, opener); });
    };
    withProfile("mnuDatabase", "edit database", &WindowHooks::openDatabaseEditor);
    withProfile("mnuEditClanbans", "edit clanbans", &WindowHooks::openClanBanEditor);
    withProfile("mnuEditPhraseBans", "edit phrasebans", &WindowHooks::openPhraseBanEditor);
    withProfile("mnuViewBanned", "view banned users", &WindowHooks::openBannedUsersViewer);
    // The rank viewer needs no profile, so its item opens it directly.
    OnClick(window, "mnuViewRanks", [] { Open(InstalledWindowHooks().openRankViewer); });
    OnClick(window, "mnuEditUserProfile", [&window] { WriteYourProfile(window); });
    OnClick(window, "mnuCreateNewClan", [&window] { CreateNewClan(window); });
}
