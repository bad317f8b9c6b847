// The read-ahead of a profile's lists, on threads and connections of its own.
#include "core/StoreReadAhead.h"

#include "core/Parallel.h"
#include "core/StoreConnection.h"
#include "core/StoreListReads.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <latch>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Where each named subkey stands in the part read, by the subkey's id. A list's subkeys were
// mostly made one after another, so their ids lie close together: a table over the range of
// ids answers each value's lookup at once where a hash would miss the cache.
class SubkeyPlaces {
public:
    void Add(qint64 id, qint32 place) { added_.push_back({id, place}); }
    // After the last Add, before the first Find.
    void Index() {
        if (added_.empty())
            return;
        const auto [low, high] =
            std::minmax_element(added_.begin(), added_.end(),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
        const qint64 range = high->first - low->first + 1;
        // A part of a list spreads over the ids of the whole list.
        if (range > 8 * qint64(added_.size()) + 4096) {
            for (const auto& [id, place] : added_)
                sparse_.insert(id, place);
        } else {
            first_ = low->first;
            dense_.assign(size_t(range), -1);
            for (const auto& [id, place] : added_)
                dense_[size_t(id - first_)] = place;
        }
        added_ = {};
    }
    // The place of the subkey with that id; -1 for none.
    qint32 Find(qint64 id) const {
        if (!dense_.empty())
            return id < first_ || id - first_ >= qint64(dense_.size())
                       ? -1
                       : dense_[size_t(id - first_)];
        return sparse_.value(id, -1);
    }

private:
    std::vector<std::pair<qint64, qint32>> added_;
    qint64 first_ = 0;
    std::vector<qint32> dense_;
    QHash<qint64, qint32> sparse_;
};

// What a read-ahead read on its own connection, in one read at one state of the file.
class ReadAheadResults {
public:
    using PrepareSubkeys = clsRegistryAccess::PrepareSubkeys;
    using Result = ReadAheadResult;

    ReadAheadResults(const QString& file, const QString& valuePath, const QString& valueName,
                     std::function<QStringList(const QString&)> pathsOf, PrepareSubkeys prepare)
        : worker_([this, file, valuePath, valueName, pathsOf = std::move(pathsOf),
                   prepare = std::move(prepare)] {
              Read(file, valuePath, valueName, pathsOf);
              Prepare(prepare);
              Finish();
          }) {}
    // A read-ahead dropped before it has read ends its read at once.
    ~ReadAheadResults() {
        dropped_ = true;
        Settle();
    }

    // The result for the path, once; none when it was not read or may have changed.
    std::optional<Result> Take(const QString& path) {
        ApplyWrites();
        const auto found = std::find_if(results_.begin(), results_.end(),
                                        [&](const Result& result) { return result.path == path; });
        if (found == results_.end())
            return std::nullopt;
        std::optional<Result> taken = std::move(*found);
        results_.erase(found);
        if (store_.File() != clsRegistryAccess::StoreFile() || FileId(store_.File()) != fileId_ ||
            store_.DataVersion() != version_)
            return std::nullopt;
        return taken;
    }
    // A write at the path: what was read at the path or above it may have changed. The path is
    // only noted, so the write need not wait for the read to end; what was read is checked
    // against the paths written once it is taken.
    void ForgetAbove(const QString& writtenPath) {
        writtenPaths_.insert(writtenPath);
        if (writtenPaths_.size() > MostNotedWrites)
            ApplyWrites();
    }
    void ForgetAll() {
        Settle();
        results_.clear();
        writtenPaths_.clear();
    }
    // Runs `then` in a turn of the application's event loop once the read has ended: at once
    // when it has.
    void WhenEnded(std::function<void()> then) {
        {
            std::lock_guard lock(endMutex_);
            if (!ended_) {
                then_ = std::move(then);
                return;
            }
        }
        then();
    }

private:
    void Finish() {
        std::lock_guard lock(endMutex_);
        ended_ = true;
        if (then_)
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(then_),
                                      Qt::QueuedConnection);
    }
    void Read(const QString& file, const QString& valuePath, const QString& valueName,
              const std::function<QStringList(const QString&)>& pathsOf) {
        fileId_ = FileId(file);
        if (!fileId_ || !store_.OpenToRead(file))
            return;
        StopWhenDropped(store_);
        Transaction t(store_, Transaction::Read);
        // The version before anything is read: a commit after it shows in Take.
        version_ = store_.DataVersion();
        if (!t.Active() || !version_)
            return;
        QString value;
        if (const auto path = ParseKeyPath(valuePath))
            if (const auto key = store_.FindKey(*path))
                value = ReadStoredValue(store_, *key, valueName, clsRegistryAccess::TypeText,
                                        [](Query& q) { return TextAsRead(q.Text(0)); })
                            .value_or(QString());
        std::vector<Result> found;
        std::vector<qint64> keys;
        for (const QString& path : pathsOf(value)) {
            const auto parsed = ParseKeyPath(path);
            if (const auto key = parsed ? store_.FindKey(*parsed) : std::nullopt) {
                found.push_back({path, *parsed, {}, {}});
                keys.push_back(*key);
            }
        }
        ReadLists(file, keys, found);
        for (Result& result : found)
            if (result.read)
                results_.push_back(std::move(result));
    }
    // The lists' subkeys are read in parts, in the store's order, and the store's text values in
    // parts by their ids, each part on a thread and a connection of its own; each value is then
    // put with its subkey. Each of those reads begins after this connection's read began, so a
    // commit that any of them may have missed or seen changes this one's data version, as Take
    // checks. When the lists hold few of the store's values, each list is read by itself,
    // looking up each subkey's values.
    // A step of the reads that fails drops what it was for, which the load then reads itself.
    void ReadLists(const QString& file, const std::vector<qint64>& keys,
                   std::vector<Result>& lists) {
        Query lastValue = store_.Prepare("SELECT max(id) FROM vals");
        if (lastValue.Step() != SQLITE_ROW)
            return;
        const qint64 valueIds = lastValue.Int(0);
        Query count = store_.Prepare("SELECT count(*) FROM keys WHERE parent = ?1");
        std::vector<SubkeysPart> parts;
        qint64 subkeys = 0;
        for (const qint64 key : keys) {
            count.Bind(1, key);
            if (count.Step() != SQLITE_ROW)
                return;
            const qint64 ofList = count.Int(0);
            sqlite3_reset(count.Handle());
            subkeys += ofList;
            const int partsOfList = int(std::clamp<qint64>(ofList / SubkeysPerPart, 1, MostParts));
            for (int part = 0; part < partsOfList; ++part)
                parts.push_back({key, ofList, part, partsOfList});
        }
        std::vector<std::function<void()>> jobs;
        if (valueIds > 8 * subkeys) {
            for (size_t i = 0; i < keys.size(); ++i)
                jobs.push_back([this, &file, key = keys[i], &list = lists[i]] {
                    OnOwnConnection(file, [&](clsRegistryAccess::Store& store) {
                        list.read = ReadSubkeyTexts(store, key);
                    });
                });
            RunTogether(jobs);
            return;
        }
        // The values first: each part of the subkeys, once read, waits for them to put them
        // with its own subkeys.
        std::vector<std::optional<ValuesRead>> valuesRead(ValueParts);
        std::latch valuesDone(ValueParts);
        for (int i = 0; i < ValueParts; ++i)
            jobs.push_back([this, &file, &into = valuesRead[size_t(i)], &valuesDone, valueIds, i] {
                OnOwnConnection(file, [&](clsRegistryAccess::Store& store) {
                    into = ReadValuesPart(store, 1 + valueIds * i / ValueParts,
                                          1 + valueIds * (i + 1) / ValueParts);
                });
                valuesDone.count_down();
            });
        std::vector<std::optional<SubkeysRead>> subkeysRead(parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            jobs.push_back(
                [this, &file, &part = parts[i], &into = subkeysRead[i], &valuesRead, &valuesDone] {
                    OnOwnConnection(file, [&](clsRegistryAccess::Store& store) {
                        into = ReadSubkeysPart(store, part);
                    });
                    valuesDone.wait();
                    if (into && !PutValues(valuesRead, *into))
                        into.reset();
                });
        RunTogether(jobs);
        for (size_t i = 0, part = 0; i < keys.size(); ++i) {
            QList<clsRegistryAccess::SubkeyTexts> list;
            bool whole = true;
            for (const size_t first = part; part < parts.size() && parts[part].key == keys[i];
                 ++part) {
                whole = whole && subkeysRead[part];
                if (whole && part == first)
                    list = std::move(subkeysRead[part]->subkeys);
                else if (whole)
                    list.append(std::move(subkeysRead[part]->subkeys));
            }
            if (whole)
                lists[i].read = std::move(list);
        }
    }
    // Puts each value with its subkey, when it is one of the part's; false when not every value
    // was read. Each subkey's room for its values is made once, as they are counted.
    static bool PutValues(const std::vector<std::optional<ValuesRead>>& valuesRead,
                          SubkeysRead& part) {
        if (std::any_of(valuesRead.begin(), valuesRead.end(), [](auto& v) { return !v; }))
            return false;
        SubkeyPlaces places;
        for (const auto& [id, index] : part.named)
            places.Add(id, qint32(index));
        places.Index();
        const auto eachValue = [&](const auto& put) {
            for (size_t r = 0; r < valuesRead.size(); ++r)
                for (const auto& [key, text] : valuesRead[r]->values)
                    if (const qint32 place = places.Find(key); place >= 0)
                        put(place, r, text);
        };
        std::vector<int> counts(size_t(part.subkeys.size()));
        OwnTexts own(valuesRead);
        eachValue([&](qsizetype index, size_t read, quint32 text) {
            ++counts[size_t(index)];
            own.Count(read, text);
        });
        for (qsizetype i = 0; i < part.subkeys.size(); ++i)
            part.subkeys[i].texts.reserve(counts[size_t(i)]);
        eachValue([&](qsizetype index, size_t read, quint32 text) {
            part.subkeys[index].texts.append(own.Of(read, text));
        });
        return true;
    }
    // A part's own copies of the texts it puts with its subkeys, and of their names: most
    // entries of a list share their texts, and strings shared by every part's entries would
    // have each thread's copies wait on the others' counts of their uses. A text put once is
    // shared as it is.
    class OwnTexts {
    public:
        using StoredText = clsRegistryAccess::SubkeyTexts::StoredText;
        explicit OwnTexts(const std::vector<std::optional<ValuesRead>>& valuesRead)
            : valuesRead_(valuesRead) {
            for (const std::optional<ValuesRead>& read : valuesRead)
                uses_.emplace_back(read->texts.size(), 0);
        }
        void Count(size_t read, quint32 text) {
            qint32& uses = uses_[read][text];
            uses = std::min(uses + 1, Many);
        }
        StoredText Of(size_t read, quint32 text) {
            const StoredText& shared = valuesRead_[read]->texts[text];
            qint32& uses = uses_[read][text];
            if (uses < Many)
                return {OwnFold(shared.foldedName), shared.text, shared.exact};
            if (uses == Many) {
                copies_.push_back({OwnFold(shared.foldedName), Copy(shared.text), shared.exact});
                uses = Many + qint32(copies_.size());
            }
            return copies_[size_t(uses - Many - 1)];
        }

    private:
        // Uses of a text put with more than one subkey; past it, uses_ holds its copy's place.
        static constexpr qint32 Many = 2;
        static QString Copy(const QString& text) { return QString(text.constData(), text.size()); }
        const QString& OwnFold(const QString& fold) {
            for (const auto& [shared, own] : folds_)
                if (shared == fold.constData())
                    return own;
            folds_.push_back({fold.constData(), Copy(fold)});
            return folds_.back().second;
        }
        const std::vector<std::optional<ValuesRead>>& valuesRead_;
        std::vector<std::vector<qint32>> uses_; // by the values' part and text
        std::deque<StoredText> copies_;
        std::deque<std::pair<const QChar*, QString>> folds_;
    };
    // Runs the read on a connection of its own, in a read of its own.
    void OnOwnConnection(const QString& file,
                         const std::function<void(clsRegistryAccess::Store&)>& read) {
        clsRegistryAccess::Store store;
        if (!store.OpenToRead(file))
            return;
        StopWhenDropped(store);
        Transaction t(store, Transaction::Read);
        if (t.Active())
            read(store);
    }
    void StopWhenDropped(clsRegistryAccess::Store& store) {
        sqlite3_progress_handler(
            store.Handle(), 1000,
            [](void* dropped) { return static_cast<std::atomic<bool>*>(dropped)->load() ? 1 : 0; },
            &dropped_);
    }
    static constexpr qint64 SubkeysPerPart = 10000;
    static constexpr qint64 MostParts = 2;
    static constexpr int ValueParts = 3;
    // Each result's lists are prepared on a thread of its own, the longest on this one.
    void Prepare(const PrepareSubkeys& prepare) {
        if (!prepare || results_.empty() || dropped_)
            return;
        const auto longest =
            std::max_element(results_.begin(), results_.end(), [](const auto& a, const auto& b) {
                return a.read->size() < b.read->size();
            });
        std::vector<std::function<void()>> jobs;
        for (auto result = results_.begin(); result != results_.end(); ++result)
            if (result != longest)
                jobs.push_back([&prepare, &result = *result] {
                    result.prepared = prepare(result.path, *result.read);
                });
        jobs.push_back([&] { longest->prepared = prepare(longest->path, *longest->read); });
        RunTogether(jobs);
    }
    void Settle() {
        if (worker_.joinable())
            worker_.join();
    }
    void ApplyWrites() {
        Settle();
        for (const QString& writtenPath : std::exchange(writtenPaths_, {})) {
            if (results_.empty())
                break;
            const auto written = ParseKeyPath(writtenPath);
            std::erase_if(results_, [&](const Result& result) {
                return !written || IsAtOrBelow(*written, result.key);
            });
        }
    }

    // The file itself, so that a file put in its place is no longer the one read.
    static std::optional<std::pair<quint64, quint64>> FileId(const QString& file) {
        struct stat info {};
        if (stat(QFile::encodeName(file).constData(), &info) != 0)
            return std::nullopt;
        return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
    }

    clsRegistryAccess::Store store_;
    std::optional<std::pair<quint64, quint64>> fileId_;
    std::optional<qint64> version_;
    std::vector<Result> results_;
    // Past this many different paths written, they are checked at once: the read has ended by
    // then, or the writes would wait for it anyway.
    static constexpr qsizetype MostNotedWrites = 256;
    QSet<QString> writtenPaths_; // since the read began, not yet checked against it
    std::atomic<bool> dropped_ = false;
    std::mutex endMutex_;
    bool ended_ = false;
    std::function<void()> then_; // to run once ended
    std::thread worker_;         // last, so it starts once the rest is made
};

std::unique_ptr<ReadAheadResults> readAhead;

} // namespace

std::optional<ReadAheadResult> TakeReadAheadResult(const QString& path) {
    return readAhead ? readAhead->Take(path) : std::nullopt;
}

void ForgetReadAheadAbove(const QString& writtenPath) {
    if (readAhead)
        readAhead->ForgetAbove(writtenPath);
}

void ForgetReadAhead() {
    if (readAhead)
        readAhead->ForgetAll();
}

void clsRegistryAccess::ReadAhead(const QString& valuePath, const QString& valueName,
                                  std::function<QStringList(const QString& value)> pathsOf,
                                  PrepareSubkeys prepare) {
    readAhead.reset();
    readAhead = std::make_unique<ReadAheadResults>(StoreFile(), valuePath, valueName,
                                                   std::move(pathsOf), std::move(prepare));
}

void clsRegistryAccess::DropReadAhead() {
    readAhead.reset();
}

void clsRegistryAccess::WhenReadAheadEnds(QObject* context, std::function<void()> then) {
    auto guarded = [context = QPointer<QObject>(context), then = std::move(then)] {
        if (context)
            then();
    };
    if (readAhead)
        readAhead->WhenEnded(std::move(guarded));
    else
        guarded();
}
