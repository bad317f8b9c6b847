#include "ui/main/ChannelPaneView.h"

#include "channel/ChannelUsers.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "platform/Clock.h"
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/Controls.h"
#include "ui/main/ImageList.h"
#include "ui/main/ListHeader.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

constexpr int KeyRole = Qt::UserRole;

QString ItemKey(const QString& fullName) {
    return "u" + fullName;
}

// An item that keeps its user's full name and colour beside what it shows, so a recolouring of
// a big pane reads them without a search through the item's roles, and leaves an item whose
// colour stays as it is untouched. It also knows whether its colour is its rank colour, and the
// names entries fit or name it by, so that a recolouring after a change of a few entries can
// pass over the users those cannot touch without looking them up.
class UserItem : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    UserItem() : QTreeWidgetItem(Type) {}

    // The colour is kept here and given as the name's foreground: setting it through the item's
    // roles would cost a variant and a brush each time, for every user a recolouring changes.
    QVariant data(int column, int role) const override {
        if (column == 0 && role == Qt::ForegroundRole && colour_) {
            const Rgb rgb = ToRgb(*colour_);
            return QBrush(QColor(rgb.red, rgb.green, rgb.blue));
        }
        return QTreeWidgetItem::data(column, role);
    }

    // True when the colour changed. The view is not told: a recolouring paints the pane again
    // once, and FillUserItem tells it of the one item.
    bool SetColour(ChatColor color, RankColouring colouring) {
        colouring_ = colouring;
        if (colour_ == color)
            return false;
        colour_ = color;
        return true;
    }
    void TellViewOfChange() { emitDataChanged(); }
    RankColouring Colouring() const { return colouring_; }

    void SetFullName(const QString& name) {
        if (name == fullName && !patternFitName.isNull())
            return;
        fullName = name;
        patternFitName = PatternFitName(name);
        entryNames = ExactEntryNamesOf(name);
    }

    QString fullName;
    QString patternFitName;     // PatternFitName(fullName)
    ExactEntryNames entryNames; // ExactEntryNamesOf(fullName)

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
    UseListHeader(this);
    SetUpListView(this, "lvUsers", {1900, 500}, {"Username", "Ping"});
    menu_ = new ChannelPopupMenu(*this);
    applyTimer_.setSingleShot(true);
    applyTimer_.setTimerType(Qt::PreciseTimer);
    connect(&applyTimer_, &QTimer::timeout, this, [this] { ApplyWhenDue(); });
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
        if (userItem->SetColour(*user.color, user.rankColouring))
            userItem->TellViewOfChange();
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
// layout that follows them.
void ChannelPaneView::ApplySoonOrNow() {
    if (waiting_.size() + removed_.size() > topLevelItemCount() / 8) {
        ApplyWaitingChanges();
    } else if (applyTimer_.isActive()) {
        changedSinceLook_ = true;
    } else {
        changedSinceLook_ = false;
        firstWaitingTick_ = GetTickCount();
        applyTimer_.start(FlushQuietMs);
    }
}

// A burst is told over by a look finding no change since the last one, rather than by the time
// since the last change: a long turn of the loop's own (the layout after a big change) is no
// pause of the events. The timer is started once a look, not by each change, which would cost
// a timer per event.
void ChannelPaneView::ApplyWhenDue() {
    if (!changedSinceLook_ || GetTickCount() - firstWaitingTick_ >= FlushWaitMs) {
        ApplyWaitingChanges();
        return;
    }
    changedSinceLook_ = false;
    applyTimer_.start(FlushQuietMs);
}

void ChannelPaneView::ApplyWaitingChanges() {
    applyTimer_.stop();
    if (removed_.size() > MostRemovedOneByOne) {
        PutBackAllButRemoved();
    } else {
        TakeOutRemovedOneByOne();
        if (!waiting_.isEmpty())
            addTopLevelItems(waiting_);
    }
    waiting_.clear();
    removed_.clear();
    SelectFirstWhenNoneIs();
}

// From the end, where the tree gives each up without a search.
void ChannelPaneView::TakeOutRemovedOneByOne() {
    for (int i = topLevelItemCount() - 1; i >= 0 && !removed_.isEmpty(); --i)
        if (removed_.remove(topLevelItem(i)))
            delete takeTopLevelItem(i);
}

// All items out and the kept and waiting ones back in cost the tree one removal and one
// insertion, where taking out each removed item moves every item after it and has the view
// forget its layout. The chosen and selected rows end as through the removals one by one.
void ChannelPaneView::PutBackAllButRemoved() {
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    const bool chosenStays = !current || !IsGone(current);
    if (!chosenStays) {
        current = StayingRowInPlaceOf(current, items);
        selected = current ? QList{current} : QList<QTreeWidgetItem*>();
    }
    items.removeIf([this](QTreeWidgetItem* item) {
        if (!IsGone(item))
            return false;
        delete item;
        return true;
    });
    items.append(waiting_);
    addTopLevelItems(items);
    // Told of rows chosen again, the view would lay itself out at once to find them, and scroll
    // to them; it paints every row again after the change anyway. Only a row chosen in its place
    // is scrolled to, as the view does when it chooses one.
    const QSignalBlocker quiet(chosenStays ? selectionModel() : nullptr);
    if (current)
        selectionModel()->setCurrentIndex(indexFromItem(current), QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : std::as_const(selected))
        if (!IsGone(item))
            item->setSelected(true);
}

// A view that loses its chosen row chooses the next row, else the one before, so the row chosen
// after all the removals is the first after it that stays, else the last before it.
QTreeWidgetItem* ChannelPaneView::StayingRowInPlaceOf(QTreeWidgetItem* gone,
                                                      const QList<QTreeWidgetItem*>& items) const {
    const qsizetype at = items.indexOf(gone);
    for (qsizetype i = at + 1; i < items.size(); ++i)
        if (!IsGone(items[i]))
            return items[i];
    for (qsizetype i = at - 1; i >= 0; --i)
        if (!IsGone(items[i]))
            return items[i];
    return nullptr;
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
    KeepRoomForBigChannel(items_);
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

bool Recoloured(UserItem* user, const UserRankColor& rank) {
    return user->SetColour(rank.color, rank.colouring);
}

// The rank colours of one pass over the pane: each user's entry is found by the names its item
// keeps, and each entry's colour once.
class PassColours {
public:
    UserRankColor Of(const UserItem& user) {
        const int entry = FindChannelUserEntry(user.entryNames, user.patternFitName);
        auto found = byEntry_.constFind(entry);
        if (found == byEntry_.cend())
            found = byEntry_.insert(entry, RankColorOfEntry(entry));
        return *found;
    }

private:
    QHash<int, UserRankColor> byEntry_;
};

} // namespace

// By the full name, which is also the item's tool tip. The items keep their colours without
// telling the view, which would find each item's row by a search; the pane is painted again
// once instead, when a colour changed.
void ChannelPaneView::ReColorChannelList() {
    PassColours colours;
    if (RecolourWhere([&](QTreeWidgetItem* item) {
            UserItem* user = AsUserItem(item);
            return Recoloured(user, colours.Of(*user));
        }))
        viewport()->update();
}

// The entry that applies to a user changes only when a changed entry may apply to the user (an
// entry named by the user comes before every pattern, a pattern entry after all earlier ones),
// so only those users are looked up again; and an entry added at the end is what applies to a
// user without an entry that it may apply to.
void ChannelPaneView::ReColorChannelUsers(const DatabaseEntriesChange& change) {
    const ChangedEntries changed(change.entries);
    const UserRankColor appended{RankColor(change.appendedRank.value_or(QString())),
                                 RankColouring::Entry};
    PassColours colours;
    if (RecolourWhere([&](QTreeWidgetItem* item) {
            UserItem* user = AsUserItem(item);
            if (user->Colouring() != RankColouring::Unknown) {
                const bool named = changed.Names(user->entryNames);
                if (!named && !changed.Fits(user->patternFitName))
                    return false;
                if (user->Colouring() == RankColouring::NoEntry) {
                    // A removal leaves a user without an entry as it is.
                    if (!change.appendedRank)
                        return false;
                    return Recoloured(user, appended);
                }
                // An added pattern comes after the entry the user has.
                if (change.appendedRank && !named)
                    return false;
            }
            return Recoloured(user, colours.Of(*user));
        }))
        viewport()->update();
}

bool ChannelPaneView::RecolourWhere(const std::function<bool(QTreeWidgetItem*)>& recolour) {
    bool changed = false;
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i)
        changed |= recolour(topLevelItem(i));
    for (QTreeWidgetItem* item : std::as_const(waiting_))
        recolour(item);
    return changed;
}

void ChannelPaneView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && topLevelItemCount() > 0)
        menu_->popup(event->globalPosition().toPoint());
}
