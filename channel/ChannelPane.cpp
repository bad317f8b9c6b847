/*
 * Forwards recolour requests to the installed channel pane and skips them while any RecolorBatch
 * is open. It remembers the database and rank-table generations the pane's colours were made from.
 * A small change is recoloured user by user only when those remembered generations match the
 * database before the change and the current rank table; anything else recolours the whole pane.
 */
#include "channel/ChannelPane.h"

#include "channel/PresencePane.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"

#include <optional>

namespace {

IChannelPane* installed = nullptr;
int openBatches = 0;

// A change of more entries than this recolours every user: each user is fitted to each entry.
constexpr qsizetype MostEntriesRecolouredAlone = 16;

// The lists the installed pane's rank colours were last made from, all of them at once.
struct ColouredFrom {
    quint64 database = 0;
    quint64 ranks = 0;
    bool operator==(const ColouredFrom&) const = default;
};
// Empty after a new pane is installed, so the next change recolours everything.
std::optional<ColouredFrom> colouredFrom;

ColouredFrom ListsNow() {
    return {DatabaseUsers().Generation(), Ranks().Generation()};
}

} // namespace

void SetChannelPane(IChannelPane* pane) {
    installed = pane;
    colouredFrom.reset();
}

IChannelPane* InstalledChannelPane() {
    return installed;
}

void ReColorChannelList() {
    if (!installed || openBatches > 0)
        return;
    installed->ReColorChannelList();
    colouredFrom = ListsNow();
}

void ReColorChannelUsers(const DatabaseEntriesChange& change, quint64 databaseBefore) {
    if (!installed || openBatches > 0)
        return;
    // For example, a change of 17 entries exceeds 16 and recolours the whole pane.
    if (change.entries.size() <= MostEntriesRecolouredAlone &&
        colouredFrom == ColouredFrom{databaseBefore, Ranks().Generation()})
        installed->ReColorChannelUsers(change);
    else
        installed->ReColorChannelList();
    colouredFrom = ListsNow();
}

RecolorBatch::RecolorBatch() {
    ++openBatches;
}
// Batches nest by counting. Recolouring resumes only when the last batch closes, and closing one
// recolours nothing by itself.
RecolorBatch::~RecolorBatch() {
    --openBatches;
}

ChatColor RankColorOfUser(const QString& fullName) {
    return RankColor(RankText(fullName));
}

UserRankColor RankColorAndEntryOfUser(const QString& fullName) {
    return RankColorOfEntry(FindChannelUserEntry(fullName));
}

UserRankColor RankColorOfEntry(int entry) {
    return {RankColor(DatabaseUsers()[entry].Rank),
            entry > 0 ? RankColouring::Entry : RankColouring::NoEntry};
}
