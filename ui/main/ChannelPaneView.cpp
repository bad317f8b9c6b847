#include "ui/main/ChannelPaneView.h"

#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/Controls.h"
#include "ui/main/ImageList.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

constexpr int KeyRole = Qt::UserRole;

QString ItemKey(const QString& fullName) {
    return "u" + fullName;
}

// An item that keeps its user's full name and colour beside what it shows, so a recolouring of
// a big pane reads them without a search through the item's roles, and leaves an item whose
// colour stays as it is untouched. It also knows whether its colour is its rank colour, so that
// a recolouring after a change of a few entries can pass over the users those cannot touch.
class UserItem : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    UserItem() : QTreeWidgetItem(Type) {}

    // True when the colour changed.
    bool SetColour(ChatColor color) {
        if (colour_ == color)
            return false;
        colour_ = color;
        const Rgb rgb = ToRgb(color);
        setForeground(0, QColor(rgb.red, rgb.green, rgb.blue));
        return true;
    }

    // True when the colour changed.
    bool SetColour(ChatColor color, RankColouring colouring) {
        colouring_ = colouring;
        return SetColour(color);
    }
    RankColouring Colouring() const { return colouring_; }

    void SetFullName(const QString& name) {
        if (name == fullName && !patternFitName.isNull())
            return;
        fullName = name;
        patternFitName = PatternFitName(name);
    }

    QString fullName;
    QString patternFitName; // PatternFitName(fullName)

private:
    RankColouring colouring_ = RankColouring::Unknown;
    std::optional<ChatColor> colour_;
};

// Only the pane makes its items.
UserItem* AsUserItem(QTreeWidgetItem* item) {
    Q_ASSERT(item->type() == UserItem::Type);
    return static_cast<UserItem*>(item);
}

} // namespace

ChannelPaneView::ChannelPaneView(QWidget* parent, const ImageList& clientIcons)
    : QTreeWidget(parent), clientIcons_(clientIcons) {
    SetUpListView(this, "lvUsers", {1900, 500}, {"Username", "Ping"});
    menu_ = new ChannelPopupMenu(*this);
    applyTimer_.setSingleShot(true);
    applyTimer_.setInterval(FlushWaitMs);
    connect(&applyTimer_, &QTimer::timeout, this, [this] { ApplyWaitingChanges(); });
}

ChannelPaneView::~ChannelPaneView() {
    qDeleteAll(waiting_);
}

QTreeWidgetItem* ChannelPaneView::FindUserItem(const QString& fullName) const {
    return items_.value(ItemKey(fullName), nullptr);
}

QTreeWidgetItem* ChannelPaneView::ScanForItem(const QString& key) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (!IsGone(item) && item->data(0, KeyRole).toString() == key)
            return item;
    }
    for (QTreeWidgetItem* item : waiting_)
        if (item->data(0, KeyRole).toString() == key)
            return item;
    return nullptr;
}

void ChannelPaneView::FillUserItem(QTreeWidgetItem* item, const PaneUser& user) {
    UserItem* userItem = AsUserItem(item);
    userItem->SetFullName(user.fullName);
    item->setData(0, KeyRole, ItemKey(user.fullName));
    item->setText(0, user.text);
    item->setIcon(0, clientIcons_.Icon(user.clientIcon));
    item->setToolTip(0, user.fullName);
    if (user.color)
        userItem->SetColour(*user.color, user.rankColouring);
    item->setIcon(1, clientIcons_.Icon(user.lagIcon));
    item->setToolTip(1, QString::number(user.ping));
}

bool ChannelPaneView::ChangesMayWait() {
    if (isVisible() && topLevelItemCount() > SmallPane)
        return true;
    ApplyWaitingChanges();
    return false;
}

// Applied together once they pass an eighth of the pane, the changes cost no more than the
// layout that follows them; each removed item costs a move of the items after it, so fewer of
// those wait, to keep the turn that applies them short.
void ChannelPaneView::ApplySoonOrNow() {
    if (waiting_.size() + removed_.size() > topLevelItemCount() / 8 ||
        removed_.size() > MostRemovedWaiting)
        ApplyWaitingChanges();
    else if (!applyTimer_.isActive())
        applyTimer_.start();
}

// Removed items are found from the end, where the tree gives each up without a search.
void ChannelPaneView::ApplyWaitingChanges() {
    applyTimer_.stop();
    if (waiting_.isEmpty() && removed_.isEmpty())
        return;
    for (int i = topLevelItemCount() - 1; i >= 0 && !removed_.isEmpty(); --i)
        if (removed_.remove(topLevelItem(i)))
            delete takeTopLevelItem(i);
    removed_.clear();
    if (!waiting_.isEmpty()) {
        addTopLevelItems(waiting_);
        waiting_.clear();
    }
    SelectFirstWhenNoneIs();
}

void ChannelPaneView::ClearUsers() {
    applyTimer_.stop();
    clear();
    qDeleteAll(waiting_);
    waiting_.clear();
    removed_.clear();
    items_.clear();
    extraItems_.clear();
}

void ChannelPaneView::AddUser(const PaneUser& user, bool atTop) {
    const bool mayWait = ChangesMayWait();
    auto* item = new UserItem;
    FillUserItem(item, user);
    const QString key = ItemKey(user.fullName);
    QTreeWidgetItem*& first = items_[key];
    if (first)
        ++extraItems_[key];
    if (!first || atTop)
        first = item;
    if (atTop) {
        insertTopLevelItem(0, item);
    } else if (mayWait) {
        waiting_.append(item);
        ApplySoonOrNow();
        return;
    } else {
        addTopLevelItem(item);
    }
    SelectFirstWhenNoneIs();
}

// The pop-up menu acts on the selected user, so a filled pane always has one.
void ChannelPaneView::SelectFirstWhenNoneIs() {
    if (selectedItems().isEmpty() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

bool ChannelPaneView::HasUser(const QString& fullName) const {
    return FindUserItem(fullName);
}

void ChannelPaneView::UpdateUser(const PaneUser& user) {
    if (QTreeWidgetItem* item = FindUserItem(user.fullName))
        FillUserItem(item, user);
}

void ChannelPaneView::RemoveUser(const QString& fullName) {
    const bool mayWait = ChangesMayWait();
    const QString key = ItemKey(fullName);
    const auto found = items_.find(key);
    if (found == items_.end()) {
        SelectFirstWhenNoneIs();
        return;
    }
    QTreeWidgetItem* item = found.value();
    items_.erase(found);
    if (const qsizetype at = waiting_.lastIndexOf(item); at >= 0) {
        waiting_.removeAt(at);
        delete item;
    } else if (mayWait) {
        removed_.insert(item);
    } else {
        delete item;
    }
    if (const auto extra = extraItems_.find(key); extra != extraItems_.end()) {
        if (--extra.value() == 0)
            extraItems_.erase(extra);
        items_.insert(key, ScanForItem(key));
    }
    if (mayWait)
        ApplySoonOrNow();
    else
        SelectFirstWhenNoneIs();
}

namespace {

// What a recolouring does to one item.
enum class Recolour { Keep, LookUp, ToAppendedRank };

bool Recoloured(UserItem* user, const UserRankColor& rank) {
    return user->SetColour(rank.color, rank.colouring);
}

} // namespace

void ChannelPaneView::ReColorChannelList() {
    RecolourWhere([](QTreeWidgetItem* item) {
        UserItem* user = AsUserItem(item);
        return Recoloured(user, RankColorAndEntryOfUser(user->fullName));
    });
}

// The entry that applies to a user changes only when a changed entry may apply to the user (an
// entry named by the user comes before every pattern, a pattern entry after all earlier ones),
// so only those users are looked up again; and an entry added at the end is what applies to a
// user without an entry that it may apply to.
void ChannelPaneView::ReColorChannelUsers(const DatabaseEntriesChange& change) {
    const ChangedEntries changed(change.entries);
    const auto what = [&](const UserItem* user) {
        if (user->Colouring() == RankColouring::Unknown)
            return Recolour::LookUp;
        const bool named = changed.Names(user->fullName);
        if (!named && !changed.Fits(user->patternFitName))
            return Recolour::Keep;
        const bool hadEntry = user->Colouring() == RankColouring::Entry;
        if (!change.appendedRank)
            return hadEntry ? Recolour::LookUp : Recolour::Keep;
        if (!hadEntry)
            return Recolour::ToAppendedRank;
        return named ? Recolour::LookUp : Recolour::Keep;
    };
    const UserRankColor appended{RankColor(change.appendedRank.value_or(QString())),
                                 RankColouring::Entry};
    RecolourWhere([&](QTreeWidgetItem* item) {
        UserItem* user = AsUserItem(item);
        switch (what(user)) {
        case Recolour::Keep:
            return false;
        case Recolour::ToAppendedRank:
            return Recoloured(user, appended);
        case Recolour::LookUp:
            break;
        }
        return Recoloured(user, RankColorAndEntryOfUser(user->fullName));
    });
}

// By the full name, which is also the item's tool tip. The tree would tell the view of each
// item's new colour apart, finding the item's row by a search each time; instead the pane is
// painted again once, and only when a row in sight changed colour.
void ChannelPaneView::RecolourWhere(const std::function<bool(QTreeWidgetItem*)>& recolour) {
    const int count = topLevelItemCount();
    const int firstInSight = indexAt(viewport()->rect().topLeft()).row();
    const int lastInSight = indexAt(viewport()->rect().bottomLeft()).row();
    bool changedInSight = false;
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < count; ++i)
            if (recolour(topLevelItem(i)) && firstInSight >= 0 && i >= firstInSight &&
                (lastInSight < 0 || i <= lastInSight))
                changedInSight = true;
    }
    if (changedInSight)
        viewport()->update();
    for (QTreeWidgetItem* item : std::as_const(waiting_))
        recolour(item);
}

void ChannelPaneView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && topLevelItemCount() > 0)
        menu_->popup(event->globalPosition().toPoint());
}
