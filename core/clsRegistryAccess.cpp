// The store's operations, and the telling of what they could not do.
#include "core/clsRegistryAccess.h"

#include "core/ChatLine.h"
#include "core/StoreConnection.h"
#include "core/StoreDetachedKeys.h"
#include "core/StoreListReads.h"
#include "core/StoreMessages.h"
#include "core/StoreReadAhead.h"
#include "core/StoreSchema.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <future>

namespace {
// The store's file name inside the settings folder; StoreFile joins the two.
const char* const StoreFileName = "settings.db";
} // namespace

// Runs the read callback on the key at sPath and returns its result. It returns an empty Result
// when the path does not parse, the store cannot open, the key is missing or the read fails. Only
// failures set ReadFailure: a missing key or value leaves it empty, so callers fall back to their
// default without telling anything.
template <typename Read> auto clsRegistryAccess::ReadKey(const QString& sPath, Read read) {
    using Result = decltype(read(std::declval<Store&>(), qint64{}));
    readFailure_.clear();
    // A value the store failed to read is no missing value: ReadFailure() tells it.
    const auto readNoting = [&](Store& store, qint64 key) {
        // A lookup error left from an earlier call is cleared first, so any error taken after the
        // read belongs to this read.
        store.TakeLookupError();
        Result result = read(store, key);
        if (const auto error = result ? std::nullopt : store.TakeLookupError())
            ReadFailed(store, error->code, error->systemError);
        return result;
    };
    // A path found before in this store skips parsing, the key lookup and the read transaction.
    if (const auto known = store_ ? store_->KnownPath(sPath) : std::nullopt)
        return readNoting(*store_, *known);
    const auto path = ParseKeyPath(sPath);
    Store* store = path ? OpenedStore() : nullptr;
    // OpenedStore leaves store_ set even when opening fails, so its Failure can be read here. A
    // path that does not parse records no failure at all.
    if (!store) {
        if (path)
            readFailure_ = store_->Failure();
        return Result{};
    }
    Transaction t(*store, Transaction::Read);
    store->TakeLookupError();
    const auto key = t.Active() ? store->FindKey(*path) : std::nullopt;
    // If the read transaction could not begin, the cause is the store's last error rather than a
    // lookup's.
    std::optional<Store::Error> error = t.Active() ? store->TakeLookupError() : store->LastError();
    if (error && !key)
        ReadFailed(*store, error->code, error->systemError);
    if (!key)
        return Result{};
    // Remembered, so the next call for the same path takes the shortcut above.
    store->RememberPath(sPath, *key);
    return readNoting(*store, *key);
}

// Opens a write transaction, finds the key (or makes it when createKeys_ is set), runs the write
// callback and commits. A path that cannot be used, or a missing key while keys are not created,
// is a refusal: it is counted but nothing is told. The callback reports its own failure before
// returning false, and the transaction is then not committed.
template <typename Write> bool clsRegistryAccess::WriteKey(const QString& sPath, Write write) {
    const auto path = ParseKeyPath(sPath);
    Store* store = path ? OpenedStore() : nullptr;
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    if (!t.Active())
        return WriteFailed(*store);
    const auto key = createKeys_ ? store->MakeKey(*path) : store->FindKey(*path);
    if (!key)
        return createKeys_ ? WriteFailed(*store) : WriteRefused();
    if (!write(*store, *key))
        return false;
    if (!t.Commit())
        return WriteFailed(*store);
    return WriteSucceeded();
}

template <class Data>
bool clsRegistryAccess::WriteValue(const QString& sPath, const QString& sName, int type,
                                   Data data) {
    // Dropped first, so a list read ahead at or above this path is not taken after the value has
    // changed.
    ForgetReadAheadAbove(sPath);
    // A key reached before in the batch takes one statement, whole or not at all by itself.
    if (const auto known = store_ ? store_->KnownPath(sPath) : std::nullopt) {
        // A value that KeepsValue says is already kept counts as written, and no statement runs.
        if (store_->KeepsValue(*known, sName, type, data))
            return WriteSucceeded();
        if (!store_->PutValue(*known, sName, type, data))
            return WriteFailed(*store_);
        return WriteSucceeded();
    }
    qint64 written = 0;
    // The key's id is caught here so that the path can be remembered once the write has been
    // committed.
    if (!WriteKey(sPath, [&](Store& store, qint64 key) {
            written = key;
            // If PutValue fails, the failure is reported and false is returned; WriteKey passes
            // that on without committing.
            return store.PutValue(key, sName, type, data) || WriteFailed(store);
        }))
        return false;
    store_->RememberPath(sPath, written);
    return true;
}

namespace {

using StoredValue = clsRegistryAccess::Store::StoredValue;

// The named value of that type below the key, as the batch keeps it or as its row holds it.
std::optional<StoredValue> StoredValueOf(clsRegistryAccess::Store& store, qint64 key,
                                         const QString& name, int type) {
    // KeptValue's outer level says whether the batch knows this name, and an empty inner value
    // means the batch knows the value is absent, so no row is read. A kept value of another type
    // also gives nothing: ReadDWORD on a name kept as text falls back to its default.
    if (const auto kept = store.KeptValue(key, name)) {
        if (!*kept || (*kept)->type != type)
            return std::nullopt;
        return **kept;
    }
    return ReadStoredValue(store, key, name, type, [type](Query& q) {
        return std::optional<StoredValue>(StoredValue::FromRow(q, type, 0));
    });
}

} // namespace

clsRegistryAccess::clsRegistryAccess() = default;
clsRegistryAccess::~clsRegistryAccess() {
    delete collectTimer_.data();
}

QString clsRegistryAccess::StoreFile() {
    return QDir(SettingsFolder()).filePath(QLatin1String(StoreFileName));
}

void clsRegistryAccess::OpenAhead() {
    // The opening starts at most once, and not at all once a store is in use.
    if (store_ || openedAhead_.valid())
        return;
    // The file path is taken on the calling thread; the store is made and opened on a thread of
    // its own.
    openedAhead_ = std::async(std::launch::async, [file = StoreFile()] {
        auto store = std::make_unique<Store>();
        store->OpenExisting(file);
        return store;
    });
}

clsRegistryAccess::Store* clsRegistryAccess::OpenedStore() {
    // get waits for the opening that OpenAhead began and leaves the future empty, so its store is
    // taken only once.
    if (openedAhead_.valid())
        store_ = openedAhead_.get();
    if (!store_)
        store_ = std::make_unique<Store>();
    if (store_->EnsureOpen()) {
        // Cleared, so that a later failure, even the same one, is told again.
        reportedOpenFailure_.clear();
        // Keys found detached at opening are collected later by a timer, not during the opening.
        if (store_->TakeDetachedAtOpening())
            ScheduleCollection(CollectAfterOpeningMs);
        return store_.get();
    }
    const QString line = QStringLiteral("The settings store %1 %2: its settings are not read, "
                                        "and nothing is written to it.")
                             .arg(QDir::toNativeSeparators(StoreFile()), store_->Failure());
    // The same failure is told once, not on every call that finds the store closed.
    if (line != reportedOpenFailure_) {
        AppendChatLine(ColorError, line);
        reportedOpenFailure_ = line;
    }
    return nullptr;
}

void clsRegistryAccess::ReadFailed(Store& store, int sqliteCode, int systemError) {
    // Explained turns the raw codes into the cause to tell, and the resulting text is kept for
    // ReadFailure.
    const Store::Error cause = store.Explained({sqliteCode, systemError});
    readFailure_ = StoreFailureReason(cause.code, cause.systemError, StoreFile());
}

bool clsRegistryAccess::Usable() {
    // Tries to open the store, so it can print the open failure.
    return OpenedStore() != nullptr;
}

bool clsRegistryAccess::WriteFailed(Store& store) {
    // A write refused for a batch that lost its transaction has no cause of its own to tell:
    // the failure that ended the transaction was told, unless it was a read's.
    if (!writeFailureReported_ && LastCallFailed(store)) {
        const Store::Error error = store.CauseOfFailure();
        AppendChatLine(ColorError,
                       QStringLiteral("Settings could not be saved to %1: %2. Changes "
                                      "are not kept until saving works again.")
                           .arg(QDir::toNativeSeparators(StoreFile()),
                                StoreFailureReason(error.code, error.systemError, StoreFile())));
        writeFailureReported_ = true;
    }
    store.DropKeptReads(); // a failed statement may have rolled its transaction back
    lastWriteFailed_ = true;
    ++writeFailures_;
    // Returns false so that callers can return its result directly.
    return false;
}

// Inside a batch a write is kept only by the batch's commit, which tells whether saving works.
bool clsRegistryAccess::WriteSucceeded() {
    lastWriteFailed_ = false;
    if (!store_ || !store_->InBatch())
        writeFailureReported_ = false;
    return true;
}

bool clsRegistryAccess::WriteRefused() {
    // A refusal counts among the write failures but leaves lastWriteFailed_ clear, because the
    // store itself did not fail.
    ++writeFailures_;
    lastWriteFailed_ = false;
    return false;
}

bool clsRegistryAccess::RefusedAsTooLong() {
    ++tooLongRefusals_;
    return WriteRefused();
}

// A lookup that found nothing leaves SQLite's last call done; one that failed, its error. A
// write refused for a batch without a transaction leaves the call before it.
bool clsRegistryAccess::LastCallFailed(Store& store) {
    // Only the primary result code counts: an extended code such as SQLITE_IOERR_READ is masked to
    // SQLITE_IOERR. Row and done results are not failures.
    const int code = store.LastError().code & 0xFF;
    return code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW;
}

bool clsRegistryAccess::CreateKey(const QString& sPath) {
    // Makes the key whatever createKeys_ says.
    ForgetReadAheadAbove(sPath);
    const auto path = ParseKeyPath(sPath);
    Store* store = path ? OpenedStore() : nullptr;
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    if (!t.Active() || !store->MakeKey(*path) || !t.Commit())
        return WriteFailed(*store);
    return WriteSucceeded();
}

// Deletes one key below HKCU, with its values, when it has no subkeys. It returns 0 on success and
// StatusNotFound for a path that does not split or a key not found. It returns StatusAccessDenied
// for the hive root itself or a key with subkeys, and StatusStoreFailed when the store cannot
// open, begin or commit.
int clsRegistryAccess::DeleteKey(const QString& sPath) {
    ForgetReadAhead();
    const auto names = SplitKeyNames(sPath);
    if (!names)
        return StatusNotFound;
    if (names->isEmpty())
        return StatusAccessDenied;
    Store* store = OpenedStore();
    if (!store)
        return StatusStoreFailed;
    Transaction t(*store, Transaction::Write);
    if (!t.Active()) {
        WriteFailed(*store);
        return StatusStoreFailed;
    }
    // The names are looked up below HKCU's root row.
    const KeyPath path{qint64(Hive::CurrentUser), *names};
    const auto key = store->FindKey(path);
    if (!key)
        return StatusNotFound;
    if (store->HasSubkey(*key))
        return StatusAccessDenied;
    // The values go before the key's row, in the same transaction, so none is left without its
    // key.
    Query values = store->Prepare("DELETE FROM vals WHERE key = ?1");
    Query self = store->Prepare("DELETE FROM keys WHERE id = ?1");
    // The remembered path is forgotten before the rows go, so a later call cannot take the deleted
    // key's id.
    store->ForgetDeletedKey(path);
    if (!values.Bind(1, *key).Run() || !self.Bind(1, *key).Run() || !t.Commit()) {
        WriteFailed(*store);
        return StatusStoreFailed;
    }
    WriteSucceeded();
    return 0;
}

namespace {

// The named subkeys that have no subkeys of their own, as DeleteKey finds each: ?1 is the
// parent's id, ?2 a JSON list of folded names. CROSS JOIN keeps the list outermost: each name is
// one index lookup, never a scan of the list. One text for both of DeleteNamedSubkeys'
// statements, so the values it deletes are always those of the keys it deletes.
#define QV_DELETABLE_SUBKEYS                                                                       \
    "SELECT k.id FROM json_each(?2) j CROSS JOIN keys k ON k.parent = ?1 AND k.fold = j.value"     \
    " WHERE NOT EXISTS (SELECT 1 FROM keys c WHERE c.parent = k.id)"

// Deletes the named subkeys of the key with that id, each row of them; how many keys went.
std::optional<int> DeleteNamedSubkeys(clsRegistryAccess::Store& store, qint64 parent,
                                      const QStringList& names) {
    // Names that are not a single key name are left out; the rest are folded so that the match
    // ignores case.
    QJsonArray folds;
    for (const QString& name : names)
        if (IsOneKeyName(name))
            folds.append(Fold(name));
    // The values statement runs first: once the keys are gone, the shared subquery would no longer
    // find them and their values would stay.
    Query values = store.Prepare("DELETE FROM vals WHERE key IN (" QV_DELETABLE_SUBKEYS ")");
    Query keys = store.Prepare("DELETE FROM keys WHERE id IN (" QV_DELETABLE_SUBKEYS ")");
    const QString list = QString::fromUtf8(QJsonDocument(folds).toJson(QJsonDocument::Compact));
    if (!values.Bind(1, parent).Bind(2, list).Run() || !keys.Bind(1, parent).Bind(2, list).Run())
        return std::nullopt;
    // sqlite3_changes counts only the most recent statement, which is the keys one. With names "A"
    // and "B", where B has a subkey, only A goes and 1 is returned.
    return sqlite3_changes(store.Handle());
}

#undef QV_DELETABLE_SUBKEYS

} // namespace

// Deletes the named subkeys of the key at sPath that have no subkeys of their own and returns how
// many went. It returns 0 for a path that does not split, a parent not found or no usable name,
// and the negated StatusStoreFailed on a store failure.
int clsRegistryAccess::DeleteSubkeys(const QString& sPath, const QStringList& names) {
    ForgetReadAhead();
    const auto parentNames = SplitKeyNames(sPath);
    if (!parentNames)
        return 0;
    Store* store = OpenedStore();
    if (!store)
        return -StatusStoreFailed;
    Transaction t(*store, Transaction::Write);
    if (!t.Active()) {
        WriteFailed(*store);
        return -StatusStoreFailed;
    }
    const auto parent = store->FindKey(KeyPath{qint64(Hive::CurrentUser), *parentNames});
    if (!parent || std::none_of(names.begin(), names.end(), IsOneKeyName))
        return 0;
    // Key ids remembered earlier may not name the same keys after this, so they are forgotten.
    store->ForgetKeyIds();
    // A hive root's row id is fixed, so its subkeys are always deleted.
    const auto plan = parentNames->isEmpty() ? std::nullopt : PlanDetach(*store, *parent, names);
    const auto deleted =
        plan ? DetachSubkeys(*store, *parent, *plan) : DeleteNamedSubkeys(*store, *parent, names);
    if (!deleted || !t.Commit()) {
        WriteFailed(*store);
        return -StatusStoreFailed;
    }
    WriteSucceeded();
    // Detached keys are collected by a timer, scheduled only after the commit.
    if (plan)
        ScheduleCollection(CollectAfterDeletionMs);
    return *deleted;
}

bool clsRegistryAccess::RenameKey(const QString& sPath, const QString& sNewName) {
    ForgetReadAhead();
    const auto path = ParseKeyPath(sPath);
    // A hive root cannot be renamed, and the new name must be a single key name.
    if (!path || path->names.isEmpty() || !IsOneKeyName(sNewName))
        return WriteRefused();
    Store* store = OpenedStore();
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    if (!t.Active())
        return WriteFailed(*store);
    const auto key = store->FindKey(*path);
    // A key that is not found is a refusal, unless the lookup itself failed.
    if (!key)
        return LastCallFailed(*store) ? WriteFailed(*store) : WriteRefused();
    KeyPath parentPath = *path;
    parentPath.names.removeLast();
    const auto parent = store->FindKey(parentPath);
    const auto sibling = parent ? store->ChildKey(*parent, sNewName) : std::nullopt;
    if (LastCallFailed(*store))
        return WriteFailed(*store);
    // A sibling that is the key itself does not block the rename.
    if (!parent || (sibling && *sibling != *key))
        return WriteRefused();
    Query q = store->Prepare("UPDATE keys SET name = ?1, fold = ?2 WHERE id = ?3");
    // fold changes together with name, so later lookups match the new name without regard to case.
    q.Bind(1, sNewName).Bind(2, Fold(sNewName)).Bind(3, *key);
    // Paths remembered below the old name would lead to the wrong keys, so remembered ids are
    // forgotten.
    store->ForgetKeyIds();
    if (!q.Run() || !t.Commit())
        return WriteFailed(*store);
    return WriteSucceeded();
}

bool clsRegistryAccess::KeyExists(const QString& sPath) {
    // Both a missing key and a failed read give false; ReadFailure tells them apart.
    return ReadKey(sPath, [](Store&, qint64) { return std::optional<bool>(true); }).has_value();
}

int clsRegistryAccess::EnumKeys(const QString& sPath, QStringList& Key) {
    // Cleared first, so a failed call leaves the list empty.
    Key.clear();
    const auto names = ReadKey(sPath, [](Store& store, qint64 key) -> std::optional<QStringList> {
        // Ordered by fold, so the list comes out sorted without regard to case.
        Query q = store.Prepare("SELECT name FROM keys WHERE parent = ?1 ORDER BY fold");
        q.Bind(1, key);
        QStringList found;
        int step;
        while ((step = q.Step()) == SQLITE_ROW)
            found.append(q.Text(0));
        if (step != SQLITE_DONE)
            return std::nullopt;
        return found;
    });
    if (!names)
        return -1;
    Key = *names;
    return int(Key.size());
}

int clsRegistryAccess::CountSubkeys(const QString& sPath) {
    // Gives -1 for a missing key as well as for a failed read.
    return ReadKey(sPath,
                   [](Store& store, qint64 key) -> std::optional<int> {
                       Query q = store.Prepare("SELECT count(*) FROM keys WHERE parent = ?1");
                       q.Bind(1, key);
                       if (q.Step() != SQLITE_ROW)
                           return std::nullopt;
                       return int(q.Int(0));
                   })
        .value_or(-1);
}

QString clsRegistryAccess::FoldedName(const QString& name) {
    return Fold(name);
}

const clsRegistryAccess::SubkeyTexts::StoredText*
clsRegistryAccess::SubkeyTexts::Find(const QString& valueName) const {
    // The first match wins; IsFoldOf compares the stored folded name with the name asked for.
    for (const auto& stored : texts)
        if (IsFoldOf(stored.foldedName, valueName))
            return &stored;
    return nullptr;
}

const clsRegistryAccess::SubkeyTexts::StoredText*
clsRegistryAccess::SubkeyTexts::FindFolded(QStringView foldedName) const {
    // For a name the caller has folded already: plain equality, with no folding per entry.
    for (const auto& stored : texts)
        if (stored.foldedName == foldedName)
            return &stored;
    return nullptr;
}

QString clsRegistryAccess::SubkeyTexts::Text(const QString& valueName,
                                             const QString& fallback) const {
    const StoredText* found = Find(valueName);
    return found ? found->text : fallback;
}

bool clsRegistryAccess::SubkeyTexts::Holds(const QString& valueName, const QString& text) const {
    const StoredText* found = Find(valueName);
    return found && found->Holds(text);
}

bool clsRegistryAccess::TakeReadAhead(const QString& sPath, QList<SubkeyTexts>& subkeys,
                                      std::unique_ptr<PreparedSubkeys>& prepared) {
    // A result can be taken only once; a later call for the same path reads the store.
    auto taken = TakeReadAheadResult(sPath);
    // The read-ahead result is used only if the key still exists now. Its texts are then handed to
    // the store with KeepSubkeyTexts.
    if (!taken || !ReadKey(sPath, [&](Store& store, qint64 key) {
            store.KeepSubkeyTexts(key, *taken->read);
            return std::optional<bool>(true);
        }))
        return false;
    subkeys = std::move(*taken->read);
    prepared = std::move(taken->prepared);
    return true;
}

std::unique_ptr<clsRegistryAccess::PreparedSubkeys>
clsRegistryAccess::TakePreparedSubkeys(const QString& sPath) {
    QList<SubkeyTexts> subkeys;
    std::unique_ptr<PreparedSubkeys> prepared;
    // The texts are thrown away; only the prepared part is returned, null when nothing was read
    // ahead.
    TakeReadAhead(sPath, subkeys, prepared);
    return prepared;
}

int clsRegistryAccess::EnumSubkeyTexts(const QString& sPath, QList<SubkeyTexts>& keys) {
    keys.clear();
    std::unique_ptr<PreparedSubkeys> unused;
    // A list that was read ahead is used instead of reading the store.
    if (TakeReadAhead(sPath, keys, unused)) {
        readFailure_.clear();
        return int(keys.size());
    }
    // A failed read is recorded here from the store's last error.
    const auto found = ReadKey(sPath, [this](Store& store, qint64 key) {
        auto read = ReadKeptSubkeyTexts(store, key);
        if (!read)
            ReadFailed(store, store.LastError().code, store.LastError().systemError);
        return read;
    });
    if (!found)
        return -1;
    keys = std::move(*found);
    return int(keys.size());
}

bool clsRegistryAccess::HaveSubkey(const QString& sPath) {
    // A missing key and a failed read both give false.
    return ReadKey(sPath, [](Store& store,
                             qint64 key) { return std::optional<bool>(store.HasSubkey(key)); })
        .value_or(false);
}

bool clsRegistryAccess::WriteString(const QString& sPath, const QString& sName,
                                    const QString& sValue) {
    // A text that could not be read back is refused, so the stored value stays readable
    // rather than turning into every reader's default.
    if (sValue.size() > MaxTextLength)
        return RefusedAsTooLong();
    // The name "@" is stored as the empty name, so "@" and "" write the same value.
    return WriteValue(sPath, sName == QLatin1String("@") ? QString() : sName, TypeText, sValue);
}

bool clsRegistryAccess::WriteSubkeyTexts(const QString& sPath, const QList<SubkeyWrite>& subkeys) {
    // Every name and text is checked before anything is written, so one bad entry refuses the
    // whole list.
    for (const SubkeyWrite& subkey : subkeys) {
        if (!IsOneKeyName(subkey.name))
            return WriteRefused();
        for (const auto& [name, text] : subkey.texts)
            if (text.size() > MaxTextLength)
                return RefusedAsTooLong();
    }
    // Read-ahead lists are dropped only once the list is accepted, so a refused call keeps them.
    ForgetReadAhead();
    // All subkeys go in one transaction: a failure in any of them leaves none written.
    return WriteKey(sPath, [&](Store& store, qint64 key) {
        for (const SubkeyWrite& subkey : subkeys) {
            const auto child = createKeys_ ? store.MakeChildKey(key, subkey.name)
                                           : store.ChildKey(key, subkey.name);
            if (!child)
                return createKeys_ ? WriteFailed(store) : WriteRefused();
            for (const auto& [name, text] : subkey.texts)
                if (!store.PutValue(*child, name == QLatin1String("@") ? QString() : name, TypeText,
                                    text))
                    return WriteFailed(store);
        }
        return true;
    });
}

bool clsRegistryAccess::WriteDWORD(const QString& sPath, const QString& sName, qint32 lValue) {
    // Widened for storage; ReadDWORD narrows it back to 32 bits.
    return WriteValue(sPath, sName, TypeDWORD, qint64(lValue));
}

QString clsRegistryAccess::ReadString(const QString& sPath, const QString& sName,
                                      const QString& sDefault) {
    return ReadKey(sPath,
                   [&](Store& store, qint64 key) -> std::optional<QString> {
                       // A missing value, a value of another type, or one that TextAsRead cannot
                       // give all fall back to sDefault.
                       const auto value = StoredValueOf(store, key, sName, TypeText);
                       return value ? TextAsRead(value->text) : std::nullopt;
                   })
        .value_or(sDefault);
}

qint32 clsRegistryAccess::ReadDWORD(const QString& sPath, const QString& sName, qint32 lDefault) {
    return ReadKey(sPath,
                   [&](Store& store, qint64 key) -> std::optional<qint32> {
                       const auto value = StoredValueOf(store, key, sName, TypeDWORD);
                       // A number held in any other SQLite storage class reads as missing.
                       if (!value || value->storage != SQLITE_INTEGER)
                           return std::nullopt;
                       return qint32(value->number);
                   })
        .value_or(lDefault);
}

int clsRegistryAccess::EnumValues(const QString& sPath, QStringList& sName, QStringList& sValue,
                                  int OnlyType) {
    using NamesAndValues = std::pair<QStringList, QStringList>;
    // Names and values come in the order the values were first written, filtered by OnlyType
    // unless it is AnyType. On failure both lists are left as they were.
    const auto found =
        ReadKey(sPath, [OnlyType](Store& store, qint64 key) -> std::optional<NamesAndValues> {
            QStringList names, values;
            Query q = store.Prepare("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id");
            q.Bind(1, key);
            int step;
            while ((step = q.Step()) == SQLITE_ROW) {
                const int type = int(q.Int(1));
                if (OnlyType != AnyType && OnlyType != type)
                    continue;
                names.append(WithoutSurroundingBlanks(q.Text(0)));
                if (type == TypeText)
                    values.append(TextAsRead(q.Text(2)).value_or(QString()));
                else if (type == TypeDWORD)
                    values.append(QString::number(qint32(q.Int(2))));
                else if (type == TypeBinary)
                    values.append(QString::fromLatin1(q.Blob(2).toHex(' ').toUpper()));
                else
                    values.append(QString());
            }
            if (step != SQLITE_DONE)
                return std::nullopt;
            return NamesAndValues{names, values};
        });
    if (!found)
        return -1;
    sName = found->first;
    sValue = found->second;
    return int(sName.size());
}

namespace {
// Both pick the text values that read as beginning with ?3 (of ?2 characters), as ReadString
// reads them: leading blanks aside. The values of detached keys are no longer in the store.
#define QV_TEXTS_STARTING_WITH                                                                     \
    " type = ?1 AND substr(ltrim(data, ' '), 1, ?2) = ?3 AND key NOT IN ("                         \
    "WITH RECURSIVE detached (id) AS (SELECT id FROM keys WHERE parent < 0"                        \
    " UNION SELECT k.id FROM keys k JOIN detached d ON k.parent = d.id)"                           \
    " SELECT id FROM detached)"
// LIMIT 1 stops at the first matching text.
constexpr char AnyTextStartingWith[] = "SELECT 1 FROM vals WHERE" QV_TEXTS_STARTING_WITH " LIMIT 1";
// Empties the data in place; the value rows themselves stay.
constexpr char EmptyTextsStartingWith[] = "UPDATE vals SET data = '' WHERE" QV_TEXTS_STARTING_WITH;
#undef QV_TEXTS_STARTING_WITH
} // namespace

bool clsRegistryAccess::AnyTextValueStartsWith(const QString& prefix) {
    Store* store = OpenedStore();
    if (!store)
        return false;
    Transaction t(*store, Transaction::Read);
    Query q = store->Prepare(AnyTextStartingWith);
    // The prefix length is bound as ?2, so substr compares exactly that many leading characters
    // with it.
    q.Bind(1, qint64(TypeText)).Bind(2, qint64(prefix.size())).Bind(3, prefix);
    // Steps only when the read transaction began; it also gives false when the store cannot open.
    return t.Active() && q.Step() == SQLITE_ROW;
}

bool clsRegistryAccess::EmptyTextValuesStartingWith(const QString& prefix) {
    Store* store = OpenedStore();
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    // Kept copies are dropped first, so no later read takes an old text.
    store->DropKeptValues();
    Query q = store->Prepare(EmptyTextsStartingWith);
    q.Bind(1, qint64(TypeText)).Bind(2, qint64(prefix.size())).Bind(3, prefix);
    if (!t.Active() || !q.Run() || !t.Commit())
        return WriteFailed(*store);
    return WriteSucceeded();
}
