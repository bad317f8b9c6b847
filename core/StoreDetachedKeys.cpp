// Detaching most of a key's subkeys at once, and collecting their rows later.
#include "core/StoreDetachedKeys.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <algorithm>

std::optional<DetachPlan> PlanDetach(clsRegistryAccess::Store& store, qint64 parent,
                                     const QStringList& names) {
    if (names.size() < clsRegistryAccess::DetachedAtLeast)
        return std::nullopt;
    QSet<QByteArray> folds;
    folds.reserve(names.size());
    for (const QString& name : names)
        if (IsOneKeyName(name))
            folds.insert(Fold(name).toUtf8());
    // Each subkey's id, and whether it is named. More than twice as many subkeys as names
    // cannot be mostly named, and are not all read.
    std::vector<std::pair<qint64, bool>> named;
    named.reserve(size_t(names.size()));
    const qint64 most = 2 * qint64(names.size());
    {
        Query subkeys = store.Prepare("SELECT id, fold FROM keys WHERE parent = ?1 LIMIT ?2");
        subkeys.Bind(1, parent).Bind(2, most + 1);
        int step;
        while ((step = subkeys.Step()) == SQLITE_ROW) {
            const QByteArrayView fold = subkeys.Bytes(1);
            named.emplace_back(subkeys.Int(0), subkeys.Type(1) == SQLITE_TEXT &&
                                                   folds.contains(QByteArray::fromRawData(
                                                       fold.data(), fold.size())));
        }
        if (step != SQLITE_DONE || named.empty() || qint64(named.size()) > most)
            return std::nullopt;
    }
    // The subkeys that have subkeys, in one pass over the parents in the range of their ids: a
    // list's entries were mostly made one after another, so few other keys lie in between.
    const auto [low, high] = std::minmax_element(named.begin(), named.end());
    QSet<qint64> parents;
    Query below = store.Prepare("SELECT DISTINCT parent FROM keys WHERE parent BETWEEN ?1 AND ?2");
    below.Bind(1, low->first).Bind(2, high->first);
    int step;
    while ((step = below.Step()) == SQLITE_ROW)
        parents.insert(below.Int(0));
    DetachPlan plan;
    for (const auto& [id, isNamed] : named) {
        if (isNamed && !parents.contains(id))
            ++plan.detached;
        else
            plan.kept.push_back(id);
    }
    if (step != SQLITE_DONE || plan.detached < clsRegistryAccess::DetachedAtLeast ||
        qsizetype(plan.kept.size()) > plan.detached)
        return std::nullopt;
    return plan;
}

std::optional<int> DetachSubkeys(clsRegistryAccess::Store& store, qint64 key,
                                 const DetachPlan& plan) {
    qint64 parent = 0;
    {
        Query q = store.Prepare("SELECT parent FROM keys WHERE id = ?1");
        if (q.Bind(1, key).Step() != SQLITE_ROW)
            return std::nullopt;
        parent = q.Int(0);
    }
    Query detach = store.Prepare("UPDATE keys SET parent = -id WHERE id = ?1");
    Query renewed = store.Prepare("INSERT INTO keys (parent, name, fold)"
                                  " SELECT ?2, name, fold FROM keys WHERE id = ?1");
    if (!detach.Bind(1, key).Run() || !renewed.Bind(1, key).Bind(2, parent).Run())
        return std::nullopt;
    const qint64 successor = sqlite3_last_insert_rowid(store.Handle());
    Query values = store.Prepare("UPDATE vals SET key = ?2 WHERE key = ?1");
    if (!values.Bind(1, key).Bind(2, successor).Run())
        return std::nullopt;
    for (const qint64 kept : plan.kept) {
        Query move = store.Prepare("UPDATE keys SET parent = ?2 WHERE id = ?1");
        if (!move.Bind(1, kept).Bind(2, successor).Run())
            return std::nullopt;
    }
    return plan.detached;
}

namespace {

// The first detached key without subkeys, found by going down from a detached key, or none
// when none is left. False when the lookup failed, or found no end within `steps` (a damaged
// store's loop of keys); `steps` is what the lookups cost.
bool FindDetachedLeaf(clsRegistryAccess::Store& store, int& steps, std::optional<qint64>& leaf) {
    leaf.reset();
    qint64 key = 0;
    {
        Query q = store.Prepare("SELECT id FROM keys WHERE parent < 0 LIMIT 1");
        const int step = q.Step();
        if (step != SQLITE_ROW)
            return step == SQLITE_DONE;
        key = q.Int(0);
    }
    for (; steps > 0; --steps) {
        Query q = store.Prepare("SELECT id FROM keys WHERE parent = ?1 LIMIT 1");
        const int step = q.Bind(1, key).Step();
        if (step == SQLITE_DONE) {
            leaf = key;
            return true;
        }
        if (step != SQLITE_ROW)
            return false;
        key = q.Int(0);
    }
    return false;
}

// Deletes at most `rows` rows of detached keys, going from the leaves up, and each key's
// values before the key: no value is ever left without its key, whose row id a new key could
// take. False when a deletion or lookup failed.
bool DeleteDetachedRows(clsRegistryAccess::Store& store, int rows) {
    int lookups = rows;
    std::optional<qint64> leaf;
    while (rows > 0) {
        if (!FindDetachedLeaf(store, lookups, leaf))
            return false;
        if (!leaf)
            return true;
        Query values = store.Prepare(
            "DELETE FROM vals WHERE id IN (SELECT id FROM vals WHERE key = ?1 LIMIT ?2)");
        if (!values.Bind(1, *leaf).Bind(2, rows).Run())
            return false;
        rows -= sqlite3_changes(store.Handle());
        if (rows == 0)
            return true; // the key may hold more values
        Query key = store.Prepare("DELETE FROM keys WHERE id = ?1");
        if (!key.Bind(1, *leaf).Run())
            return false;
        --rows;
    }
    return true;
}

} // namespace

bool clsRegistryAccess::CollectDetached() {
    Store* store = OpenedStore();
    if (!store)
        return false;
    if (store->InTransaction() || store->BatchDepth() > 0)
        return true;
    return store->KeepingReadsThrough([&] {
        // The turn is the user's: another copy's write is not waited for.
        store->SetBusyWaitMs(0);
        Transaction t(*store, Transaction::Write);
        store->SetBusyWaitMs(BusyTimeoutMs);
        if (!t.Active())
            return (store->LastError().code & 0xFF) == SQLITE_BUSY;
        if (!DeleteDetachedRows(*store, CollectedRowsAtMost))
            return false;
        // The file takes in what the journal holds in smaller steps while collections fill
        // it, each a short part of a turn.
        sqlite3_wal_autocheckpoint(store->Handle(), CollectedJournalPages);
        const bool committed = t.Commit();
        sqlite3_wal_autocheckpoint(store->Handle(), JournalPages);
        return committed && store->HasDetachedKeys();
    });
}

void clsRegistryAccess::ScheduleCollection(int delayMs) {
    if (collectDueTick_)
        return;
    collectDueTick_ = GetTickCount() + delayMs;
    StartCollectTimer(delayMs);
}

void clsRegistryAccess::StartCollectTimer(qint64 delayMs) {
    if (!QCoreApplication::instance())
        return;
    if (!collectTimer_) {
        collectTimer_ = new QTimer(QCoreApplication::instance());
        collectTimer_->setSingleShot(true);
        QObject::connect(collectTimer_, &QTimer::timeout, collectTimer_,
                         [this] { CollectDetachedWhenDue(); });
    }
    collectTimer_->start(int(std::clamp<qint64>(delayMs, 0, CollectAfterOpeningMs)));
}

void clsRegistryAccess::CollectDetachedWhenDue() {
    if (!collectDueTick_)
        return;
    if (const qint64 wait = *collectDueTick_ - GetTickCount(); wait > 0)
        return StartCollectTimer(wait);
    collectDueTick_.reset();
    if (CollectDetached())
        ScheduleCollection(CollectIntervalMs);
}
