// The settings store's connection to its file: opening it (and checking that it is a store of
// this version's format), bringing its schema up to date, its journal, its prepared statements,
// the key ids a batch looks up once, and the transactions every operation runs in. Used by the
// store's own files only.
#pragma once

#include "core/StorePaths.h"
#include "core/clsRegistryAccess.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <utility>

constexpr int BusyTimeoutMs = 5000;
// The journal's pages after which a commit writes them into the file: SQLite's own number, and
// a smaller one for the collections of detached rows, so that each commit's share is short.
constexpr int JournalPages = 1000;
constexpr int CollectedJournalPages = 250;

// A prepared statement for the length of one use: bound, stepped, then reset.
class Query {
public:
    explicit Query(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Query() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* Handle() const { return stmt_; }
    Query& Bind(int index, qint64 value) {
        if (stmt_)
            sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Query& BindText(int index, QByteArrayView utf8) {
        if (stmt_)
            sqlite3_bind_text(stmt_, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        if (stmt_)
            sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
    bool Run() { return Step() == SQLITE_DONE; }

    qint64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    int Type(int column) const { return sqlite3_column_type(stmt_, column); }
    QString Text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
    }
    // The column's bytes as SQLite holds them, valid until the next step.
    QByteArrayView Bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QByteArrayView(data, sqlite3_column_bytes(stmt_, column));
    }
    QByteArray Blob(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QByteArray(data, sqlite3_column_bytes(stmt_, column));
    }

private:
    sqlite3_stmt* stmt_;
};

// One open connection to the store file. It holds prepared statements, and data only as long
// as the file is known to hold it still: every operation runs in a transaction of its own and
// reads what the file holds at that moment.
class clsRegistryAccess::Store {
public:
    class Transaction;

    ~Store() { Close(); }

    // Opens the file when it is not open yet or has moved or gone. When it cannot be used,
    // Failure() says why, and nothing has been written to it.
    bool EnsureOpen();
    // True once after an opening that found detached keys.
    bool TakeDetachedAtOpening() { return std::exchange(detachedAtOpening_, false); }

    // Opens an existing file of the current format as EnsureOpen does, on a thread that hands the
    // connection to the one that uses it. False, and closed, when the file is missing or not of
    // that format: EnsureOpen then deals with it, and says why it cannot be used.
    bool OpenExisting(const QString& file);

    // Opens an existing file of the current format to read only, touching nothing in it.
    bool OpenToRead(const QString& file);
    const QString& File() const { return file_; }
    // Changes when another connection has committed to the file since the last call.
    std::optional<qint64> DataVersion();

    const QString& Failure() const { return failure_; }

    // What made the last call on the connection fail.
    struct Error {
        int code;        // SQLite's extended result code
        int systemError; // the error number of its last failed system call
    };
    Error LastError() const;
    // LastError, to be told: SQLite reports a read the disk failed (EIO) as a damaged file, so
    // a file it reports damaged is checked, and told as one that could not be read when it
    // checks whole or when the check cannot read its pages either.
    Error CauseOfFailure();
    // The same for an error met earlier on this connection.
    Error Explained(Error error);
    bool FoundDamaged();

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }
    // Runs one prepared statement that takes no arguments.
    bool Run(const char* sql) { return Prepare(sql).Run(); }
    // Rolls the open transaction or savepoint back: what was read since may be undone.
    bool RollBack(const char* sql);

    Query Prepare(const char* sql);

    std::optional<qint64> ChildKey(qint64 parent, const QString& name);
    // Why the last key lookup or value read that found nothing failed, when the store failed
    // rather than the key or value being missing; taken once.
    std::optional<Error> TakeLookupError() { return std::exchange(lookupError_, std::nullopt); }
    // Notes why the query's step failed, for TakeLookupError.
    void NoteFailedRead(const Query& q);

    // Finds the subkey, creating it when it is missing.
    std::optional<qint64> MakeChildKey(qint64 parent, const QString& name);

    std::optional<qint64> FindKey(const KeyPath& path) { return KeyId(path, false); }

    // Finds the key, creating it and its missing parents.
    std::optional<qint64> MakeKey(const KeyPath& path) { return KeyId(path, true); }

    // Inside a batch the key ids found stay valid until the batch ends or a key is deleted,
    // renamed or rolled back, so each path is looked up once.
    std::optional<qint64> KeyId(const KeyPath& path, bool create);

    void ForgetKeyIds();
    // A deleted key had no subkeys, so of the ids kept only its own is stale: the ids of its
    // parents stay, and a bulk deletion needs to look each of them up only once.
    void ForgetDeletedKey(const KeyPath& path);
    // Inside a batch: the id of a key reached before by exactly this path text.
    std::optional<qint64> KnownPath(const QString& rawPath) const;
    void RememberPath(const QString& rawPath, qint64 id);

    // True while a transaction is open on the connection, as a batch keeps one.
    bool InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
    int& BatchDepth() { return batchDepth_; }
    // True while a batch keeps its transaction open: only then may key ids be kept from one
    // call to the next, as no other copy can change the keys meanwhile.
    bool InBatch() const { return batchDepth_ > 0 && InTransaction(); }

    // A detached key's parent is its own id negated: no key has a negative id, so no path
    // reaches it, and no two detached keys share a parent.
    bool HasDetachedKeys();
    // How long a statement waits for another copy's write to end before it gives up.
    void SetBusyWaitMs(int ms) { sqlite3_busy_timeout(db_, ms); }

    bool HasSubkey(qint64 key);

    // Writes a value, keeping its name as first written and its place in the value order.
    template <class Data> bool PutValue(qint64 key, const QString& name, int type, Data data) {
        Query q =
            Prepare("INSERT INTO vals (key, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
                    " ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type,"
                    " data = excluded.data"
                    " WHERE type IS NOT excluded.type OR data IS NOT excluded.data");
        const QString fold = Fold(name);
        q.Bind(1, key).Bind(2, name).Bind(3, fold).Bind(4, qint64(type)).Bind(5, data);
        if (!q.Run()) {
            DropKeptValues();
            return false;
        }
        if (const auto kept = keptValues_.find(key); kept != keptValues_.end())
            kept->insert(fold, StoredValue::Of(type, data));
        return true;
    }

    // A value's row: its type as EnumValues reports it and its data as SQLite holds it.
    struct StoredValue {
        int type = 0;
        int storage = SQLITE_NULL; // SQLite's type of the data
        qint64 number = 0;         // for an integer
        QString text;              // the data as text, as SQLite gives it
        QByteArray bytes;          // for a text, as stored

        static StoredValue FromRow(const Query& q, int type, int column) {
            StoredValue value{type, q.Type(column), 0, {}, {}};
            if (value.storage == SQLITE_INTEGER)
                value.number = q.Int(column);
            value.text = q.Text(column);
            if (value.storage == SQLITE_TEXT)
                value.bytes = q.Bytes(column).toByteArray();
            return value;
        }
        static StoredValue Of(int type, const QString& text) {
            return {type, SQLITE_TEXT, 0, text, text.toUtf8()};
        }
        static StoredValue Of(int type, qint64 number) {
            return {type, SQLITE_INTEGER, number, QString::number(number), {}};
        }
        // True when PutValue of the data would leave the row as it is.
        bool Is(int writtenType, const QString& written) const {
            return type == writtenType && storage == SQLITE_TEXT && bytes == written.toUtf8();
        }
        bool Is(int writtenType, qint64 written) const {
            return type == writtenType && storage == SQLITE_INTEGER && number == written;
        }
    };
    // Inside a batch the values of the keys read are kept, so the many reads and write-backs of
    // one key (a profile's settings, say) take one statement. The batch's transaction keeps
    // every other connection from changing them, and a value written here is kept as written;
    // anything else that changes values (a deletion, a rollback, a failed statement) and the
    // transaction's end drop them. Nothing when none are kept for the key (outside a batch,
    // or past the few keys kept); else the value, nullptr when the key has no such value.
    std::optional<const StoredValue*> KeptValue(qint64 key, const QString& name);
    // True when the key's values are kept and PutValue of the data would change none of them.
    template <class Data> bool KeepsValue(qint64 key, const QString& name, int type, Data data) {
        if (!InBatch())
            return false;
        const auto values = keptValues_.constFind(key);
        if (values == keptValues_.cend())
            return false;
        const auto found = values->constFind(Fold(name));
        return found != values->cend() && found->Is(type, data);
    }
    void DropKeptValues() { keptValues_.clear(); }

    sqlite3* Handle() const { return db_; }

    // The last few subkey-text reads are kept while the file holds what they read: no row has
    // changed through this connection since, no other connection has committed, and nothing
    // has been rolled back. Reading a list again, as an editor does after the profile load,
    // then costs nothing.
    const QList<SubkeyTexts>* KeptSubkeyTexts(qint64 key);
    void KeepSubkeyTexts(qint64 key, const QList<SubkeyTexts>& texts);
    void DropKeptReads();
    // Runs a write that changes no row of any kept read, as the collection of detached rows
    // does: the reads kept before it still hold after it.
    template <typename Write> auto KeepingReadsThrough(Write write) {
        const bool held = KeptReadsStillHold();
        const qint64 before = sqlite3_total_changes64(db_);
        auto result = write();
        if (held && keptStamp_ && keptStamp_->first == before)
            keptStamp_->first = sqlite3_total_changes64(db_);
        return result;
    }

private:
    bool UseJournal();

    std::optional<QHash<QString, StoredValue>> ValuesOf(qint64 key);

    // A file is ours when SQLite can read it, it is not of a newer format, and a file without
    // our format's number is an empty database rather than someone else's.
    bool IsOurs();

    bool HasTables();

    static QString CannotOpen(const Error& error);

    // Brings the file's schema up to date; what failed when it could not.
    std::optional<Error> ApplySchema();

    // -1 when it cannot be read; versionError_ then holds SQLite's error code.
    int UserVersion();

    // Whether the kept reads still show the file; when not, they are dropped, and the reads
    // kept from now on hold until the next change.
    bool KeptReadsStillHold();

    void Close();

    sqlite3* db_ = nullptr;
    QString file_;
    QString failure_;
    int versionError_ = SQLITE_OK;
    std::optional<Error> lookupError_;
    std::map<const char*, sqlite3_stmt*> statements_;
    QHash<QString, qint64> keyIds_;  // by hive and folded names
    QHash<QString, qint64> pathIds_; // by the path as the caller spelled it
    int batchDepth_ = 0;
    bool detachedAtOpening_ = false;
    struct KeptRead {
        qint64 key;
        QList<SubkeyTexts> texts;
    };
    static constexpr int KeptReadsAtMost = 4;               // the lists of a profile
    static constexpr qsizetype KeptKeysAtMost = 32;         // a profile's settings and the root key
    QHash<qint64, QHash<QString, StoredValue>> keptValues_; // by key id, then folded name
    QList<KeptRead> keptReads_;
    // The connection's count of changed rows and the file's data version when they were read.
    std::optional<std::pair<qint64, qint64>> keptStamp_;
};

// One store transaction: a read takes a consistent view, a write takes the write lock at the
// start (waiting out another copy's write) so it never fails half-way on a busy store. Ended
// without Commit, it rolls back and leaves the file as it was. Inside a batch's transaction a
// read needs nothing of its own and a write is a savepoint, so a failed operation still leaves
// nothing of itself behind.
class clsRegistryAccess::Store::Transaction {
public:
    enum Kind { Read, Write };
    Transaction(Store& store, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Active() const { return active_; }
    bool Commit();

private:
    // Values kept belong to the transaction they were read in.
    static bool Begin(Store& store, Kind kind);

    Store& store_;
    const bool nested_;
    bool active_;
    const bool savepoint_;
    const bool write_;
};

using Transaction = clsRegistryAccess::Store::Transaction;

// The named value of that type below the key, converted by `convert` from its row.
template <typename Convert>
auto ReadStoredValue(clsRegistryAccess::Store& store, qint64 key, const QString& name, int type,
                     Convert convert) -> decltype(convert(std::declval<Query&>())) {
    Query q = store.Prepare("SELECT data FROM vals WHERE key = ?1 AND fold = ?2 AND type = ?3");
    q.Bind(1, key).Bind(2, Fold(name)).Bind(3, qint64(type));
    const int step = q.Step();
    if (step == SQLITE_ROW)
        return convert(q);
    if (step != SQLITE_DONE)
        store.NoteFailedRead(q);
    return std::nullopt;
}
