// What a connection keeps of the store between calls, and when it drops it: the values of the
// keys a batch reads (its transaction keeps everyone else from changing them), and the last few
// list reads, kept while the file's data version and the connection's own changes show that
// the file still holds them.
#include "core/StoreConnection.h"

auto clsRegistryAccess::Store::KeptValue(qint64 key, const QString& name)
    -> std::optional<const StoredValue*> {
    if (!InBatch())
        return std::nullopt;
    auto values = keptValues_.find(key);
    if (values == keptValues_.end()) {
        if (keptValues_.size() >= KeptKeysAtMost)
            return std::nullopt;
        auto read = ValuesOf(key);
        if (!read)
            return std::nullopt;
        values = keptValues_.insert(key, std::move(*read));
    }
    const auto found = values->constFind(Fold(name));
    return found == values->cend() ? nullptr : &*found;
}

auto clsRegistryAccess::Store::KeptSubkeyTexts(qint64 key) -> const QList<SubkeyTexts>* {
    if (!KeptReadsStillHold())
        return nullptr;
    for (const KeptRead& kept : keptReads_)
        if (kept.key == key)
            return &kept.texts;
    return nullptr;
}

void clsRegistryAccess::Store::KeepSubkeyTexts(qint64 key, const QList<SubkeyTexts>& texts) {
    if (!KeptReadsStillHold())
        return;
    if (keptReads_.size() >= KeptReadsAtMost)
        keptReads_.removeFirst();
    keptReads_.append({key, texts});
}

void clsRegistryAccess::Store::DropKeptReads() {
    keptReads_.clear();
    keptStamp_.reset();
    DropKeptValues();
}

auto clsRegistryAccess::Store::ValuesOf(qint64 key) -> std::optional<QHash<QString, StoredValue>> {
    Query q = Prepare("SELECT fold, type, data FROM vals WHERE key = ?1");
    q.Bind(1, key);
    QHash<QString, StoredValue> values;
    int step;
    while ((step = q.Step()) == SQLITE_ROW)
        values.insert(q.Text(0), StoredValue::FromRow(q, int(q.Int(1)), 2));
    if (step != SQLITE_DONE)
        return std::nullopt;
    return values;
}

bool clsRegistryAccess::Store::KeptReadsStillHold() {
    const std::optional<qint64> version = DataVersion();
    if (!version) {
        DropKeptReads();
        return false;
    }
    const std::pair<qint64, qint64> stamp{sqlite3_total_changes64(db_), *version};
    if (keptStamp_ != stamp) {
        keptReads_.clear();
        keptStamp_ = stamp;
    }
    return true;
}
