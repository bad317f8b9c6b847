/*
 * Builds and runs the channel search. Every change, key press or click in the line edit filters
 * the channel's users by full name into a tree of results, hiding the channel pane while results
 * or the no-match panel show. One event filter serves the box, both panels and the four action
 * labels. The results are kept with their pattern, the channel's generation and their count, so a
 * repeat search only resets the selection. Each action label queues one moderation line per user
 * and action, then prints a count.
 */
#include "ui/main/SearchPane.h"

#include "channel/ChannelUsers.h"
#include "channel/ClientIcons.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/Wildcard.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "ui/main/Controls.h"
#include "ui/main/ImageList.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// A label that spans its panel's width and takes only its height from its text.
const char* const FullWidthProperty = "fullWidth";

// Tests the operator bit of the bot's flags; ban, kick and ipban need it, ignore does not.
bool BotIsOperator() {
    return BotFlags & FlagOperator;
}

// Panels start hidden; RunChannelSearch decides which of them shows.
QFrame* MakePanel(QWidget* parent, const char* name, const QColor& background,
                  const TwipRect& place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    SetColours(panel, background, Qt::white);
    Place(panel, place);
    panel->hide();
    return panel;
}

// A result that shows its user from what it keeps, read when the view draws it: a search that
// lists thousands of users sets no item's roles one by one, each telling the view.
class ResultItem : public QTreeWidgetItem {
public:
    // A type of its own lets ResultNames tell these items from plain ones before casting.
    static constexpr int Type = QTreeWidgetItem::UserType + 2;
    // The icon indices are worked out once, here, from the user's ping, flags and statstring.
    ResultItem(const ChannelUser& user, const ImageList& clientIcons)
        : QTreeWidgetItem(Type), fullName_(user.FullName), ping_(user.Ping),
          icons_(GetClientAndLagIcons(user.Ping, user.Flags, user.Statstring)),
          clientIcons_(clientIcons) {}

    // Column 0 gives the name and the client icon, column 1 the lag icon and the ping as its
    // tooltip; every other role goes to the base item.
    QVariant data(int column, int role) const override {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return fullName_;
        if (role == Qt::DecorationRole && (column == 0 || column == 1))
            return clientIcons_.Icon(column == 0 ? icons_.client : icons_.lag);
        if (column == 1 && role == Qt::ToolTipRole)
            return QString::number(ping_);
        return QTreeWidgetItem::data(column, role);
    }
    const QString& FullName() const { return fullName_; }

private:
    QString fullName_;
    qint32 ping_;
    UserIcons icons_;
    const ImageList& clientIcons_;
};

} // namespace

SearchPane::SearchPane(QWidget* parent, const ImageList& clientIcons, QWidget& channelPane,
                       std::function<void()> layout)
    : QObject(parent), clientIcons_(clientIcons), channelPane_(channelPane),
      layout_(std::move(layout)) {
    setObjectName("SearchPane");
    MakeSearchBox(parent);
    lvSearch = new QTreeWidget(parent);
    SetUpListView(lvSearch, "lvSearch", {1900, 500}, {"Username", "Ping"});
    Place(lvSearch, DesignedMainControls().lvSearch);
    lvSearch->hide();
    MakeActionPanel(parent);
    MakeFailPanel(parent);
}

void SearchPane::MakeSearchBox(QWidget* parent) {
    txtSearch = new QLineEdit(parent);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setToolTip("Filter out users.");
    SetColours(txtSearch, Qt::black, Qt::white);
    Place(txtSearch, DesignedMainControls().txtSearch);
    // Runs after each change; the key-press search in eventFilter runs before it with the old
    // text, and SameSearchAgain turns that one into a selection reset.
    connect(txtSearch, &QLineEdit::textChanged, this, &SearchPane::RunChannelSearch);
    // A click and every key going down search too, the key before it takes effect.
    txtSearch->installEventFilter(this);
}

void SearchPane::MakeActionPanel(QWidget* parent) {
    picSearch = MakePanel(parent, "picSearch", WindowGrey, DesignedMainControls().picSearch);
    MakeLabel(picSearch, nullptr, "Perform an action on these users:", Qt::white)->move(0, 0);
    const Rgb cyan = ToRgb(ColorHighlight);
    const QColor highlight(cyan.red, cyan.green, cyan.blue);
    auto addAction = [&](QLabel*& label, const char* name, const QString& text, int left, int top) {
        label = MakeLabel(picSearch, name, text, highlight);
        // Positions are in twips, converted to pixels: the second column starts 1560 twips in, and
        // the rows sit at 240 and 480.
        label->move(TwipsToPixels(left), TwipsToPixels(top));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    };
    addAction(lblBanUsers, "lblBanUsers", "- Ban them", 0, 240);
    addAction(lblKickUsers, "lblKickUsers", "- Kick them", 0, 480);
    addAction(lblIgnoreUsers, "lblIgnoreUsers", "- Ignore them", 1560, 240);
    addAction(lblIpbanUsers, "lblIpbanUsers", "- Ipban them", 1560, 480);
    SizeLabelsWhenFirstShown(picSearch);
}

void SearchPane::MakeFailPanel(QWidget* parent) {
    picFail = MakePanel(parent, "picFail", Qt::black, DesignedMainControls().picFail);
    auto addCentred = [&](const QString& text, int top, bool bold) {
        QLabel* label = MakeLabel(picFail, nullptr, text, Qt::white);
        label->setAlignment(Qt::AlignHCenter);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        // Each centred line spans the panel's 2535-twip width; SizeLabels sets its height later.
        label->setGeometry(0, TwipsToPixels(top), TwipsToPixels(2535), label->height());
        label->setProperty(FullWidthProperty, true);
    };
    addCentred("0 users matched criteria", 0, true);
    addCentred("Try using * wildcards in the search", 240, false);
    SizeLabelsWhenFirstShown(picFail);
}

// A label's size needs its text laid out in its font; the panels start hidden, so their labels
// take their sizes when a panel first shows rather than during start-up.
void SearchPane::SizeLabelsWhenFirstShown(QWidget* panel) {
    panel->installEventFilter(this);
    unsizedPanels_ << panel;
}

void SearchPane::SizeLabels(QWidget* panel) {
    // removeOne fails for a panel already sized, so each panel is sized on its first show only and
    // later shows do nothing.
    if (!unsizedPanels_.removeOne(panel))
        return;
    for (QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Full-width labels keep their width and take only the hinted height, which keeps them
        // centred across the panel; the others shrink to fit their text.
        if (label->property(FullWidthProperty).toBool())
            label->resize(label->width(), label->sizeHint().height());
        else
            label->adjustSize();
    }
}

bool SearchPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && (watched == picSearch || watched == picFail))
        SizeLabels(static_cast<QWidget*>(watched));
    else if (watched == txtSearch &&
             (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        // The press is seen before the key edits the text, so this searches the current pattern;
        // textChanged follows with the new one.
        RunChannelSearch();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblBanUsers)
            BanThem();
        else if (watched == lblKickUsers)
            KickThem();
        else if (watched == lblIgnoreUsers)
            IgnoreThem();
        else if (watched == lblIpbanUsers)
            IpbanThem();
    }
    // The filter never consumes an event, so the box still gets its keys and clicks.
    return QObject::eventFilter(watched, event);
}

void SearchPane::RunChannelSearch() {
    if (txtSearch->text().isEmpty()) {
        HideResults();
        channelPane_.show(); // the layout hides it again when the pane is switched off
    } else {
        lvSearch->show();
        channelPane_.hide();
        FillResults();
        const bool found = lvSearch->topLevelItemCount() > 0;
        picSearch->setVisible(found);
        picFail->setVisible(!found);
    }
    if (layout_)
        layout_();
}

void SearchPane::HideResults() {
    lvSearch->hide();
    picSearch->hide();
    picFail->hide();
}

// The results go in as one block, which the view lays out once.
void SearchPane::FillResults() {
    const QString pattern = txtSearch->text();
    // On a repeat search the old items stay, so only the current item and the scroll position
    // reset.
    if (!SameSearchAgain(pattern)) {
        lvSearch->clear();
        const QString lowered = LowerForMatch(pattern);
        QList<QTreeWidgetItem*> results;
        for (const ChannelUser& user : ChannelUsers())
            if (!user.FullName.isEmpty() && MatchesLowered(LowerForMatch(user.FullName), lowered))
                results.append(new ResultItem(user, clientIcons_));
        lvSearch->addTopLevelItems(results);
        // SameSearchAgain checks the stored count again, so a result list whose size no longer
        // matches is rebuilt.
        searched_ = {pattern, ChannelUsers().Generation(), int(results.size())};
    }
    if (lvSearch->topLevelItemCount() > 0)
        lvSearch->setCurrentItem(lvSearch->topLevelItem(0));
    lvSearch->scrollToTop();
}

// A key going down searches again before its change: the pane already shows what that search
// finds while the channel is as it was, so only the selection and the view start over.
bool SearchPane::SameSearchAgain(const QString& pattern) const {
    return searched_ && searched_->pattern == pattern &&
           searched_->channel == ChannelUsers().Generation() &&
           searched_->results == lvSearch->topLevelItemCount();
}

QStringList SearchPane::ResultNames() const {
    QStringList names;
    names.reserve(lvSearch->topLevelItemCount());
    for (int i = 0; i < lvSearch->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvSearch->topLevelItem(i);
        // Result items hand back their kept name; any other item is read from its first column.
        names << (item->type() == ResultItem::Type
                      ? static_cast<const ResultItem*>(item)->FullName()
                      : item->text(0));
    }
    return names;
}

void SearchPane::ActOnResults(bool allowed, const QStringList& actions, const QString& verb) {
    int count = 0;
    if (allowed) {
        const QStringList names = ResultNames();
        // Tells the queue how many lines follow: with 3 results, an ipban queues 3 × 2 = 6 lines.
        ExpectQueuedLines(names.size() * actions.size());
        for (const QString& name : names) {
            for (const QString& action : actions)
                QueueModerationAction(name, QString(), action);
            // The count is of users, not lines, so an ipban of 3 users reports 3.
            ++count;
        }
    }
    // A refused action still prints its line, with a count of 0, as in "Banned 0 users."
    AppendChatLine(ColorInfo, verb + " " + QString::number(count) + " users.");
}

void SearchPane::BanThem() {
    ActOnResults(BotIsOperator(), {"ban"}, "Banned");
}

void SearchPane::KickThem() {
    ActOnResults(BotIsOperator(), {"kick"}, "Kicked");
}

void SearchPane::IgnoreThem() {
    ActOnResults(true, {"ignore"}, "Ignored");
}

void SearchPane::IpbanThem() {
    // An ipban is an ignore followed by a ban for each user, in that order.
    ActOnResults(BotIsOperator(), {"ignore", "ban"}, "IpBanned");
}
