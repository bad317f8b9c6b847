/*
 * Builds the channel pane's right-click menu and runs its commands on the pane's first selected
 * item. Each fixed action goes through OnSelected with a member pointer, and each "Add as" item
 * goes through its own lambda; with no selection nothing runs. The handlers take the user's full
 * name from the item's tool tip and the account from its text. Ban, kick and designate queue work
 * for the server, profile calls the installed hook, and the database items edit the user database
 * and report the outcome as a chat line. SetAddAsCaptions replaces the "Add as" items whenever the
 * rank captions change.
 */
#include "ui/main/ChannelPopupMenu.h"

#include "channel/ListPersistence.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileLists.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/StoreMessages.h"
#include "core/clsRegistryAccess.h"
#include "ui/main/WindowHooks.h"

#include <QTreeWidget>

namespace {

// The tool tip carries the full name, which for a Diablo II user keeps the character part.
QString FullName(const QTreeWidgetItem& user) {
    return user.toolTip(0);
}

QString Account(const QTreeWidgetItem& user) {
    return user.text(0);
}

// A Diablo II user (character*account) is kept in the database by the starred account form,
// so that the entry names the account and never reads as a pattern of other accounts.
QString DatabaseName(const QTreeWidgetItem& user) {
    return StarredAccountForm(FullName(user));
}

// Without a loaded profile there is no database to change: said in the chat.
bool HaveProfileOrSay(const QString& notDone) {
    if (ProfileLoaded())
        return true;
    AppendChatLine(ColorError, NoProfileRefusal(notDone));
    return false;
}

} // namespace

ChannelPopupMenu::ChannelPopupMenu(QTreeWidget& pane) : QMenu("RightClick", &pane), pane_(pane) {
    setObjectName("mnuRightClick");
    // Ban is the default action, so it is the one shown as the menu's default.
    setDefaultAction(AddItem(this, "mnuRclickBan", "Ban", &ChannelPopupMenu::Ban));
    AddItem(this, "mnuRclickKick", "Kick", &ChannelPopupMenu::Kick);
    AddItem(this, "mnuRclickDesignate", "Designate", &ChannelPopupMenu::Designate);
    AddItem(this, "mnuProfile", "Profile", &ChannelPopupMenu::Profile);
    addSeparator();
    database_ = addMenu("Database");
    database_->setObjectName("mnuRDatabase");
    database_->menuAction()->setObjectName("mnuRDatabase");
    AddItem(database_, "mnuRclickRemoveDB", "Remove", &ChannelPopupMenu::RemoveFromDatabase);
    database_->addSeparator();
    // Until real captions come, one "Add as" item with an empty caption stands there, and AddAs
    // ignores it.
    SetAddAsCaptions({QString()});
}

QAction* ChannelPopupMenu::AddItem(QMenu* menu, const char* name, const QString& caption,
                                   void (ChannelPopupMenu::*action)(const QTreeWidgetItem&)) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, action] { OnSelected(action); });
    return item;
}

// The old "Add as" actions are deleted before the new ones are made, which also takes them out of
// the submenu, so repeated calls never pile them up.
void ChannelPopupMenu::SetAddAsCaptions(const QStringList& captions) {
    qDeleteAll(addAs_);
    addAs_.clear();
    for (const QString& caption : captions) {
        QAction* item = database_->addAction(caption);
        item->setObjectName("mnuAddAs");
        connect(item, &QAction::triggered, this, [this, caption] {
            if (QTreeWidgetItem* user = pane_.selectedItems().value(0))
                AddAs(*user, caption);
        });
        addAs_.append(item);
    }
}

void ChannelPopupMenu::OnSelected(void (ChannelPopupMenu::*action)(const QTreeWidgetItem&)) {
    if (QTreeWidgetItem* user = pane_.selectedItems().value(0))
        (this->*action)(*user);
}

void ChannelPopupMenu::Ban(const QTreeWidgetItem& user) {
    QueueModerationAction(FullName(user), QString(), "ban");
}

void ChannelPopupMenu::Kick(const QTreeWidgetItem& user) {
    QueueModerationAction(FullName(user), QString(), "kick");
}

void ChannelPopupMenu::Designate(const QTreeWidgetItem& user) {
    AddToQueue("/designate " + FullName(user));
}

void ChannelPopupMenu::Profile(const QTreeWidgetItem& user) {
    // When no hook is installed, asking for a profile does nothing.
    if (const auto& request = InstalledWindowHooks().requestProfile)
        request(Account(user));
}

void ChannelPopupMenu::RemoveFromDatabase(const QTreeWidgetItem& user) {
    if (!HaveProfileOrSay(Account(user) + " was not removed from the database"))
        return;
    // An entry made before names were starred may still carry the full name.
    QString removed = FullName(user);
    // The second try with the starred form happens only when the first found nothing and was not
    // merely left unsaved, and only when the two names differ.
    ListEdit edit = RemoveDatabaseUser(removed);
    if (!edit && !edit.Unsaved() && DatabaseName(user) != removed) {
        removed = DatabaseName(user);
        edit = RemoveDatabaseUser(removed);
    }
    if (edit)
        AppendChatLine(ColorSuccess, "Removed " + removed + " from the database.");
    else if (edit.Unsaved())
        AppendChatLine(ColorError, NotSaved("Failed to remove " + removed + " from the database"));
    else
        AppendChatLine(ColorNotice, Account(user) + " was not found in the database.");
    // The batch groups the registry writes that follow. The values are written, read back and
    // written again, so the entries the reload fills in are stored too.
    clsRegistryAccess::Batch batch(*RegistryAccess);
    WriteDatabaseValues();
    ReadDatabaseValues(false);
    WriteDatabaseValues(); // what the reload filled in, as its entries come back
}

void ChannelPopupMenu::AddAs(const QTreeWidgetItem& user, const QString& caption) {
    if (caption.isEmpty())
        return;
    // The rank is whatever the caption holds after AddAsCaptionPrefix.
    const QString rank = caption.mid(QString(AddAsCaptionPrefix).size());
    const QString name = DatabaseName(user);
    if (!HaveProfileOrSay(name + " was not added to the database"))
        return;
    // The entry is stored under the starred name, with "<Bot Console>" as its third field and the
    // chosen rank as its fourth.
    const ListEdit added = AddDatabaseUser({name, QString(), "<Bot Console>", rank});
    if (added)
        AppendChatLine(ColorSuccess,
                       "Added " + name + " to the database with a rank of " + rank + ".");
    else if (added.Unsaved())
        AppendChatLine(ColorError, NotSaved("Failed to add " + name + " to the database"));
    else if (IsStorableEntryName(name)) // a name the store refuses has been said by now
        AppendChatLine(ColorNotice, name + " already existed in the database.");
}
