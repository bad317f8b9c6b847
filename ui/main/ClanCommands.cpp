// The Clan menu's commands: each asks what it needs in a box, then hands the request to the
// clan side; most refuse with a box while the bot is not logged on.
#include "core/Version.h"
#include "platform/Prompts.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/WindowHooks.h"
#include "ui/main/frmMain.h"

#include <QTreeWidget>

namespace {

void Request(const std::function<void(IClanSide&)>& request) {
    if (IClanSide* clan = InstalledWindowHooks().clan)
        request(*clan);
}

// False, after the refusal box, while the bot is not logged on.
bool LoggedOnOrSay(const frmMain& window, const QString& refusal) {
    if (window.LoggedOn())
        return true;
    Prompts().MessageBox(refusal, PromptButtons::Ok, PromptIcon::Exclamation, ProgramTitle);
    return false;
}

// Each of these questions gives the clan or the bot's place in it away on Yes, so No is the
// default that Enter gives.
bool Confirmed(const QString& question, PromptIcon icon, const QString& title = ProgramTitle) {
    return Prompts().MessageBox(question, PromptButtons::YesNoDefaultNo, icon, title) ==
           PromptAnswer::Yes;
}

void ChangeChieftain(const frmMain& window) {
    if (!window.LoggedOn())
        return;
    const QString name =
        Prompts().InputBox("Enter name of new chieftain:", ProgramTitle, QString()).value_or("");
    if (name.isEmpty())
        return;
    if (Confirmed("Are you sure you want to change the clan's chieftain to " + name + "?",
                  PromptIcon::Question, "Change Chieftain?"))
        Request([&](IClanSide& clan) { clan.ChangeChieftain(name); });
}

void DisbandClan(const frmMain& window) {
    if (LoggedOnOrSay(window,
                      "You cannot disband your clan when you are not logged in to Battle.Net!") &&
        Confirmed("Are you sure you want to disband the Clan?", PromptIcon::Exclamation))
        Request([](IClanSide& clan) { clan.Disband(); });
}

void EditMotd(const frmMain& window) {
    if (!LoggedOnOrSay(window, "You cannot change the MOTD when you are not logged in to "
                               "Battle.Net!"))
        return;
    // An empty message confirmed with OK is sent too: it clears the message of the day.
    if (const auto motd = Prompts().InputBox("Enter new clan motd:", "Clan MOTD", QString()))
        Request([&](IClanSide& clan) { clan.SetMotd(*motd); });
}

void InviteUser(const frmMain& window) {
    if (!window.LoggedOn())
        return;
    const QString name =
        Prompts().InputBox("User to invite:", "Clan Invitation", QString()).value_or("");
    if (!name.isEmpty())
        Request([&](IClanSide& clan) { clan.Invite(name); });
}

void QuitClan(const frmMain& window) {
    if (LoggedOnOrSay(window,
                      "You cannot leave a clan when you are not logged in to Battle.Net!") &&
        Confirmed("Are you sure you want to quit the Clan?", PromptIcon::Exclamation))
        Request([](IClanSide& clan) { clan.Leave(); });
}

// The clan pane lies over the channel and search panes; the layout is left as it is.
void ShowHideClanPane(frmMain& window) {
    QTreeWidget* pane = window.lvClan;
    pane->setVisible(pane->isHidden());
    if (pane->isVisible())
        pane->raise();
    window.LayoutMainWindow();
}

} // namespace

void WireClanCommands(frmMain& window) {
    OnClick(window, "mnuChangeChieftain", [&window] { ChangeChieftain(window); });
    OnClick(window, "mnuClanDisband", [&window] { DisbandClan(window); });
    OnClick(window, "mnuClanEditMotd", [&window] { EditMotd(window); });
    OnClick(window, "mnuInviteUser", [&window] { InviteUser(window); });
    OnClick(window, "mnuClanQuit", [&window] { QuitClan(window); });
    OnClick(window, "mnuShowClanMembers", [&window] { ShowHideClanPane(window); });
}
