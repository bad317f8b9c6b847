#include "core/clsRegistryAccess.h"

#include "core/ChatLine.h"
#include "core/Parallel.h"
#include "core/StoreMessages.h"
#include "core/StoreSchema.h"
#include "platform/Clock.h"
#include "platform/SettingsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// SQLite counts the memory it holds behind one lock that every allocation of every connection
// takes (this build of it allocates even its smallest pieces from the heap); the store never
// asks for those counts, and the connections that read a profile together would otherwise
// wait on each other at each allocation. The setting has to come before SQLite's first use.
void ConfigureSqliteOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// Opens a connection that one thread uses at a time, so SQLite needs no locks of its own.
bool OpenConnection(const QString& file, int flags, sqlite3** db) {
    ConfigureSqliteOnce();
    return sqlite3_open_v2(file.toUtf8().constData(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr) ==
           SQLITE_OK;
}

constexpr int BusyTimeoutMs = 5000;
// The journal's pages after which a commit writes them into the file: SQLite's own number, and
// a smaller one for the collections of detached rows, so that each commit's share is short.
constexpr int JournalPages = 1000;
constexpr int CollectedJournalPages = 250;
const char* const StoreFileName = "settings.db";

struct HiveName {
    const char* prefix;
    const char* longName;
    Hive hive;
};

constexpr HiveName HiveNames[] = {
    {"HKCU", "HKEY_CURRENT_USER", Hive::CurrentUser},
    {"HKLM", "HKEY_LOCAL_MACHINE", Hive::LocalMachine},
    {"HKCR", "HKEY_CLASSES_ROOT", Hive::ClassesRoot},
    {"HKUS", "HKEY_USERS", Hive::Users},
    {"HKPD", "HKEY_PERFORMANCE_DATA", Hive::PerformanceData},
    {"HKDD", "HKEY_DYN_DATA", Hive::DynData},
    {"HKCC", "HKEY_CURRENT_CONFIG", Hive::CurrentConfig},
};

// A parsed path: the hive root's row id and the key names below it (none for the root).
struct KeyPath {
    qint64 hive;
    QStringList names;
};

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QChar AsciiUpper(QChar c) {
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 'a' + 'A') : c;
}

// Names are nearly always ASCII, which folds without the Unicode tables.
QString Fold(const QString& name) {
    if (!IsAscii(name))
        return name.toUpper();
    QString folded = name;
    for (QChar& c : folded)
        c = AsciiUpper(c);
    return folded;
}

// Fold(name) == folded, without making the fold of an ASCII name.
bool IsFoldOf(QStringView folded, const QString& name) {
    if (!IsAscii(name))
        return folded == Fold(name);
    if (folded.size() != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (AsciiUpper(name[i]) != folded[i])
            return false;
    return true;
}

// Only the path's first component names the hive, by its prefix or its long name: a long
// name further down is an ordinary key name, so such a key stays reachable and deletable.
std::optional<qint64> HiveOf(const QString& component) {
    const QString upper = component.toUpper();
    for (const HiveName& h : HiveNames)
        if (upper == QLatin1String(h.prefix) || upper == QLatin1String(h.longName))
            return qint64(h.hive);
    return std::nullopt;
}

// Key names behind the hive; one trailing backslash names the same key as without it. An
// empty name inside the path, or one too long to enumerate whole, makes the path invalid
// rather than addressing a nameless or unlistable key.
std::optional<QStringList> SplitKeyNames(QString subkey) {
    if (subkey.endsWith(QLatin1Char('\\')))
        subkey.chop(1);
    if (subkey.isEmpty())
        return QStringList();
    const QStringList names = subkey.split(QLatin1Char('\\'));
    for (const QString& name : names)
        if (name.isEmpty() || name.size() > clsRegistryAccess::MaxTextLength)
            return std::nullopt;
    return names;
}

std::optional<KeyPath> ParseKeyPath(const QString& path) {
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    const auto hive = HiveOf(slash < 0 ? path : path.left(slash));
    if (!hive)
        return std::nullopt;
    const auto names = SplitKeyNames(slash < 0 ? QString() : path.mid(slash + 1));
    if (!names)
        return std::nullopt;
    return KeyPath{*hive, *names};
}

QString WithoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString WithoutSurroundingBlanks(const QString& text) {
    QString result = WithoutLeadingBlanks(text);
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

// What a text value reads back as: nothing when it is too long to read, else the text up to
// its first NUL without leading blanks.
std::optional<QString> TextAsRead(const QString& stored) {
    if (stored.size() > clsRegistryAccess::MaxTextLength)
        return std::nullopt;
    const qsizetype nul = stored.indexOf(QChar(0));
    return WithoutLeadingBlanks(nul < 0 ? stored : stored.left(nul));
}

// True when the name can stand as one whole component of a key path.
bool IsOneKeyName(const QString& name) {
    return !name.isEmpty() && name.size() <= clsRegistryAccess::MaxTextLength &&
           !name.contains(QLatin1Char('\\'));
}

// True when a path naming the key by its name as read reaches it: the name is one whole path
// component, and its fold is what the store holds as the key's fold.
bool ReachableByName(const QString& name, QByteArrayView storedFold) {
    if (!IsOneKeyName(name))
        return false;
    // An ASCII name folds to ASCII, whose UTF-8 bytes are its characters.
    if (!IsAscii(name))
        return Fold(name).toUtf8() == storedFold;
    if (storedFold.size() != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (AsciiUpper(name[i]) != QLatin1Char(storedFold[i]))
            return false;
    return true;
}

// True when writing the text read back from these stored bytes would store the same bytes:
// nothing was cut off or left out in reading, and the bytes were valid UTF-8.
bool ReadsAsStored(QByteArrayView raw, const QString& stored, const QString& read) {
    if (read.size() != stored.size())
        return false;
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii || read.toUtf8() == raw;
}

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

// Creates the store file owner-only before SQLite opens it (its -wal and -shm files take the
// same mode), and narrows an existing file that is wider.
bool MakePrivateFile(const QString& file) {
    QFile f(file);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            f.close();
        else if (!f.exists())
            return false;
    }
    return NarrowToOwner(file);
}

} // namespace

// One open connection to the store file. It holds prepared statements, and data only as long
// as the file is known to hold it still: every operation runs in a transaction of its own and
// reads what the file holds at that moment.
class clsRegistryAccess::Store {
public:
    class Transaction;

    ~Store() { Close(); }

    // Opens the file when it is not open yet or has moved or gone. When it cannot be used,
    // Failure() says why, and nothing has been written to it.
    bool EnsureOpen() {
        // A batch holds the file's write lock from its start, so the file is the one opened.
        if (db_ && InTransaction())
            return true;
        const QString file = clsRegistryAccess::StoreFile();
        if (db_ && file == file_ && QFileInfo::exists(file))
            return true;
        Close();
        failure_.clear();
        if (!MakePrivateFile(file)) {
            failure_ = QStringLiteral("cannot be opened (it cannot be created there)");
            return false;
        }
        if (!OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db_)) {
            failure_ = CannotOpen(LastError());
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        // Checked before anything is written: the journal mode below already changes the file.
        if (!IsOurs()) {
            Close();
            return false;
        }
        if (!UseJournal()) {
            failure_ = CannotOpen(LastError());
            Close();
            return false;
        }
        if (const auto error = ApplySchema()) {
            failure_ = CannotOpen(*error);
            Close();
            return false;
        }
        file_ = file;
        detachedAtOpening_ = HasDetachedKeys();
        return true;
    }
    // True once after an opening that found detached keys.
    bool TakeDetachedAtOpening() { return std::exchange(detachedAtOpening_, false); }

    // Opens an existing file of the current format as EnsureOpen does, on a thread that hands the
    // connection to the one that uses it. False, and closed, when the file is missing or not of
    // that format: EnsureOpen then deals with it, and says why it cannot be used.
    bool OpenExisting(const QString& file) {
        if (!QFileInfo::exists(file) || !NarrowToOwner(file) ||
            !OpenConnection(file, SQLITE_OPEN_READWRITE, &db_)) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        // The first statement on a table reads the schema, once for the connection.
        if (UserVersion() != StoreSchemaSteps().back().version || !UseJournal() ||
            !Exec("SELECT 1 FROM vals LIMIT 0")) {
            Close();
            return false;
        }
        file_ = file;
        detachedAtOpening_ = HasDetachedKeys();
        return true;
    }

    // Opens an existing file of the current format to read only, touching nothing in it.
    bool OpenToRead(const QString& file) {
        Close();
        if (!QFileInfo::exists(file) || !OpenConnection(file, SQLITE_OPEN_READONLY, &db_) ||
            UserVersion() != StoreSchemaSteps().back().version) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        // Such a connection reads its part of the file once through: a few pages of cache, used
        // again and again, cost less than fresh memory for each page.
        Exec("PRAGMA cache_size = -256");
        file_ = file;
        return true;
    }
    const QString& File() const { return file_; }
    // Changes when another connection has committed to the file since the last call.
    std::optional<qint64> DataVersion() {
        Query q = Prepare("PRAGMA data_version");
        if (q.Step() != SQLITE_ROW)
            return std::nullopt;
        return q.Int(0);
    }

    const QString& Failure() const { return failure_; }

    // What made the last call on the connection fail.
    struct Error {
        int code;        // SQLite's extended result code
        int systemError; // the error number of its last failed system call
    };
    Error LastError() const {
        return db_ ? Error{sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)}
                   : Error{SQLITE_NOMEM, 0};
    }

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }
    // Runs one prepared statement that takes no arguments.
    bool Run(const char* sql) { return Prepare(sql).Run(); }
    // Rolls the open transaction or savepoint back: what was read since may be undone.
    bool RollBack(const char* sql) {
        DropKeptReads();
        return Run(sql);
    }

    Query Prepare(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
                SQLITE_OK)
                return Query(nullptr);
            it = statements_.emplace(sql, stmt).first;
        }
        return Query(it->second);
    }

    std::optional<qint64> ChildKey(qint64 parent, const QString& name) {
        Query q = Prepare("SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
        q.Bind(1, parent).Bind(2, Fold(name));
        const int step = q.Step();
        if (step == SQLITE_ROW)
            return q.Int(0);
        if (step != SQLITE_DONE)
            lookupError_ = q.Valid() ? LastError() : Error{SQLITE_ERROR, 0};
        return std::nullopt;
    }
    // Why the last key lookup that found nothing failed, when the store failed rather than
    // the key being missing; taken once.
    std::optional<Error> TakeLookupError() { return std::exchange(lookupError_, std::nullopt); }

    // Finds the subkey, creating it when it is missing.
    std::optional<qint64> MakeChildKey(qint64 parent, const QString& name) {
        if (const auto child = ChildKey(parent, name))
            return child;
        Query q = Prepare("INSERT INTO keys (parent, name, fold) VALUES (?1, ?2, ?3)");
        q.Bind(1, parent).Bind(2, name).Bind(3, Fold(name));
        if (!q.Run())
            return std::nullopt;
        return sqlite3_last_insert_rowid(db_);
    }

    std::optional<qint64> FindKey(const KeyPath& path) { return KeyId(path, false); }

    // Finds the key, creating it and its missing parents.
    std::optional<qint64> MakeKey(const KeyPath& path) { return KeyId(path, true); }

    // Inside a batch the key ids found stay valid until the batch ends or a key is deleted,
    // renamed or rolled back, so each path is looked up once.
    std::optional<qint64> KeyId(const KeyPath& path, bool create) {
        const bool remember = InBatch();
        QString prefix = remember ? QString::number(path.hive) : QString();
        qint64 id = path.hive;
        for (const QString& name : path.names) {
            if (remember) {
                prefix += QLatin1Char('\\') + Fold(name);
                if (const auto known = keyIds_.constFind(prefix); known != keyIds_.cend()) {
                    id = *known;
                    continue;
                }
            }
            const auto child = create ? MakeChildKey(id, name) : ChildKey(id, name);
            if (!child)
                return std::nullopt;
            id = *child;
            if (remember)
                keyIds_.insert(prefix, id);
        }
        return id;
    }

    void ForgetKeyIds() {
        keyIds_.clear();
        pathIds_.clear();
        DropKeptValues();
    }
    // A deleted key had no subkeys, so of the ids kept only its own is stale: the ids of its
    // parents stay, and a bulk deletion needs to look each of them up only once.
    void ForgetDeletedKey(const KeyPath& path) {
        QString prefix = QString::number(path.hive);
        for (const QString& name : path.names)
            prefix += QLatin1Char('\\') + Fold(name);
        keyIds_.remove(prefix);
        pathIds_.clear();
        DropKeptValues();
    }
    // Inside a batch: the id of a key reached before by exactly this path text.
    std::optional<qint64> KnownPath(const QString& rawPath) const {
        if (!InBatch())
            return std::nullopt;
        const auto known = pathIds_.constFind(rawPath);
        return known == pathIds_.cend() ? std::nullopt : std::optional<qint64>(*known);
    }
    void RememberPath(const QString& rawPath, qint64 id) {
        if (InBatch())
            pathIds_.insert(rawPath, id);
    }

    // True while a transaction is open on the connection, as a batch keeps one.
    bool InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
    int& BatchDepth() { return batchDepth_; }
    // True while a batch keeps its transaction open: only then may key ids be kept from one
    // call to the next, as no other copy can change the keys meanwhile.
    bool InBatch() const { return batchDepth_ > 0 && InTransaction(); }

    // A detached key's parent is its own id negated: no key has a negative id, so no path
    // reaches it, and no two detached keys share a parent.
    bool HasDetachedKeys() {
        Query q = Prepare("SELECT 1 FROM keys WHERE parent < 0 LIMIT 1");
        return q.Step() == SQLITE_ROW;
    }
    // How long a statement waits for another copy's write to end before it gives up.
    void SetBusyWaitMs(int ms) { sqlite3_busy_timeout(db_, ms); }

    bool HasSubkey(qint64 key) {
        Query q = Prepare("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
        q.Bind(1, key);
        return q.Step() == SQLITE_ROW;
    }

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
    std::optional<const StoredValue*> KeptValue(qint64 key, const QString& name) {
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
    const QList<SubkeyTexts>* KeptSubkeyTexts(qint64 key) {
        if (!KeptReadsStillHold())
            return nullptr;
        for (const KeptRead& kept : keptReads_)
            if (kept.key == key)
                return &kept.texts;
        return nullptr;
    }
    void KeepSubkeyTexts(qint64 key, const QList<SubkeyTexts>& texts) {
        if (!KeptReadsStillHold())
            return;
        if (keptReads_.size() >= KeptReadsAtMost)
            keptReads_.removeFirst();
        keptReads_.append({key, texts});
    }
    void DropKeptReads() {
        keptReads_.clear();
        keptStamp_.reset();
        DropKeptValues();
    }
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
    bool UseJournal() {
        // Inside a batch each write is a savepoint, journalling the pages it changes. Kept in
        // memory, that journal is emptied at every write's end; once spilled into a temporary
        // file, every later write of the batch would write its pages there too.
        Exec("PRAGMA temp_store=MEMORY");
        // WAL lets a reader and a writer in another copy work at once; NORMAL sync in WAL mode
        // keeps every commit atomic (a killed write leaves the old value) without an fsync
        // per commit.
        return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL");
    }

    std::optional<QHash<QString, StoredValue>> ValuesOf(qint64 key) {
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

    // A file is ours when SQLite can read it, it is not of a newer format, and a file without
    // our format's number is an empty database rather than someone else's.
    bool IsOurs() {
        const int version = UserVersion();
        if (version < 0) {
            const int code = versionError_ & 0xFF;
            failure_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT
                           ? QStringLiteral("is not a settings store")
                           : CannotOpen(LastError());
            return false;
        }
        if (version > StoreSchemaSteps().back().version) {
            failure_ = QStringLiteral("was written by a newer version of the program");
            return false;
        }
        if (version == 0 && HasTables()) {
            failure_ = QStringLiteral("is not a settings store");
            return false;
        }
        return true;
    }

    bool HasTables() {
        sqlite3_stmt* stmt = nullptr;
        bool any = true; // unreadable counts as someone else's
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &stmt, nullptr) ==
            SQLITE_OK)
            any = sqlite3_step(stmt) != SQLITE_DONE;
        sqlite3_finalize(stmt);
        return any;
    }

    static QString CannotOpen(const Error& error) {
        return QStringLiteral("cannot be opened (%1)")
            .arg(StoreFailureReason(error.code, error.systemError, clsRegistryAccess::StoreFile()));
    }

    // Brings the file's schema up to date; what failed when it could not.
    std::optional<Error> ApplySchema() {
        const auto steps = StoreSchemaSteps();
        const int latest = steps.back().version;
        if (UserVersion() == latest)
            return std::nullopt;
        if (!Exec("BEGIN IMMEDIATE"))
            return LastError();
        const int current = UserVersion();
        bool ok = current >= 0 && current <= latest;
        for (const SchemaStep& step : steps)
            if (ok && step.version > current)
                ok = Exec(step.sql);
        if (ok && current != latest)
            ok =
                Exec(QByteArray("PRAGMA user_version = " + QByteArray::number(latest)).constData());
        if (ok && Exec("COMMIT"))
            return std::nullopt;
        // The rollback's own failure (after SQLite ended the transaction itself) says nothing.
        const Error error = LastError();
        Exec("ROLLBACK");
        return error;
    }

    // -1 when it cannot be read; versionError_ then holds SQLite's error code.
    int UserVersion() {
        sqlite3_stmt* stmt = nullptr;
        int version = -1;
        versionError_ = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr);
        if (versionError_ == SQLITE_OK) {
            versionError_ = sqlite3_step(stmt);
            if (versionError_ == SQLITE_ROW)
                version = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return version;
    }

    // Whether the kept reads still show the file; when not, they are dropped, and the reads
    // kept from now on hold until the next change.
    bool KeptReadsStillHold() {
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

    void Close() {
        DropKeptReads();
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        statements_.clear();
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        file_.clear();
        ForgetKeyIds();
    }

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
    Transaction(Store& store, Kind kind)
        : store_(store), nested_(store.InTransaction()),
          active_(nested_ ? (kind == Read || store.Run("SAVEPOINT op")) : Begin(store, kind)),
          savepoint_(nested_ && kind == Write), write_(kind == Write) {}
    ~Transaction() {
        if (!active_)
            return;
        if (!nested_) {
            if (write_)
                store_.RollBack("ROLLBACK");
            else
                store_.Run("ROLLBACK"); // a read ends so
        } else if (savepoint_) {
            store_.ForgetKeyIds();
            store_.RollBack("ROLLBACK TO op");
            store_.Run("RELEASE op");
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Active() const { return active_; }
    bool Commit() {
        if (!active_)
            return false;
        if (nested_ && !savepoint_) {
            active_ = false;
            return true;
        }
        if (!store_.Run(nested_ ? "RELEASE op" : "COMMIT"))
            return false;
        active_ = false;
        return true;
    }

private:
    // Values kept belong to the transaction they were read in.
    static bool Begin(Store& store, Kind kind) {
        store.DropKeptValues();
        return store.Run(kind == Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }

    Store& store_;
    const bool nested_;
    bool active_;
    const bool savepoint_;
    const bool write_;
};

using Transaction = clsRegistryAccess::Store::Transaction;

namespace {
// Every write drops what was read ahead of it (defined with the read-ahead).
void ForgetReadAheadAbove(const QString& writtenPath);
void ForgetReadAhead();
} // namespace

template <typename Read> auto clsRegistryAccess::ReadKey(const QString& sPath, Read read) {
    using Result = decltype(read(std::declval<Store&>(), qint64{}));
    readFailure_.clear();
    if (const auto known = store_ ? store_->KnownPath(sPath) : std::nullopt)
        return read(*store_, *known);
    const auto path = ParseKeyPath(sPath);
    Store* store = path ? OpenedStore() : nullptr;
    if (!store) {
        if (path)
            readFailure_ = store_->Failure();
        return Result{};
    }
    Transaction t(*store, Transaction::Read);
    store->TakeLookupError();
    const auto key = t.Active() ? store->FindKey(*path) : std::nullopt;
    std::optional<Store::Error> error = t.Active() ? store->TakeLookupError() : store->LastError();
    if (error && !key)
        ReadFailed(error->code, error->systemError);
    if (!key)
        return Result{};
    store->RememberPath(sPath, *key);
    return read(*store, *key);
}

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
    ForgetReadAheadAbove(sPath);
    // A key reached before in the batch takes one statement, whole or not at all by itself.
    if (const auto known = store_ ? store_->KnownPath(sPath) : std::nullopt) {
        if (store_->KeepsValue(*known, sName, type, data))
            return WriteSucceeded();
        if (!store_->PutValue(*known, sName, type, data))
            return WriteFailed(*store_);
        return WriteSucceeded();
    }
    qint64 written = 0;
    if (!WriteKey(sPath, [&](Store& store, qint64 key) {
            written = key;
            return store.PutValue(key, sName, type, data) || WriteFailed(store);
        }))
        return false;
    store_->RememberPath(sPath, written);
    return true;
}

namespace {

// The named value of that type below the key, converted by `convert` from its row.
template <typename Convert>
auto ReadStoredValue(clsRegistryAccess::Store& store, qint64 key, const QString& name, int type,
                     Convert convert) -> decltype(convert(std::declval<Query&>())) {
    Query q = store.Prepare("SELECT data FROM vals WHERE key = ?1 AND fold = ?2 AND type = ?3");
    q.Bind(1, key).Bind(2, Fold(name)).Bind(3, qint64(type));
    if (q.Step() != SQLITE_ROW)
        return std::nullopt;
    return convert(q);
}

using StoredValue = clsRegistryAccess::Store::StoredValue;

// The named value of that type below the key, as the batch keeps it or as its row holds it.
std::optional<StoredValue> StoredValueOf(clsRegistryAccess::Store& store, qint64 key,
                                         const QString& name, int type) {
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
    if (store_ || openedAhead_.valid())
        return;
    openedAhead_ = std::async(std::launch::async, [file = StoreFile()] {
        auto store = std::make_unique<Store>();
        store->OpenExisting(file);
        return store;
    });
}

clsRegistryAccess::Store* clsRegistryAccess::OpenedStore() {
    if (openedAhead_.valid())
        store_ = openedAhead_.get();
    if (!store_)
        store_ = std::make_unique<Store>();
    if (store_->EnsureOpen()) {
        reportedOpenFailure_.clear();
        if (store_->TakeDetachedAtOpening())
            ScheduleCollection(CollectAfterOpeningMs);
        return store_.get();
    }
    const QString line = QStringLiteral("The settings store %1 %2: its settings are not read, "
                                        "and nothing is written to it.")
                             .arg(QDir::toNativeSeparators(StoreFile()), store_->Failure());
    if (line != reportedOpenFailure_) {
        AppendChatLine(ColorError, line);
        reportedOpenFailure_ = line;
    }
    return nullptr;
}

void clsRegistryAccess::ReadFailed(int sqliteCode, int systemError) {
    readFailure_ = StoreFailureReason(sqliteCode, systemError, StoreFile());
}

bool clsRegistryAccess::Usable() {
    return OpenedStore() != nullptr;
}

bool clsRegistryAccess::WriteFailed(Store& store) {
    const Store::Error error = store.LastError();
    store.DropKeptReads(); // a failed statement may have rolled its transaction back
    if (!writeFailureReported_)
        AppendChatLine(ColorError,
                       QStringLiteral("Settings could not be saved to %1: %2. Changes "
                                      "are not kept until saving works again.")
                           .arg(QDir::toNativeSeparators(StoreFile()),
                                StoreFailureReason(error.code, error.systemError, StoreFile())));
    writeFailureReported_ = true;
    ++writeFailures_;
    return false;
}

// Inside a batch a write is kept only by the batch's commit, which tells whether saving works.
bool clsRegistryAccess::WriteSucceeded() {
    if (!store_ || !store_->InBatch())
        writeFailureReported_ = false;
    return true;
}

bool clsRegistryAccess::WriteRefused() {
    ++writeFailures_;
    return false;
}

bool clsRegistryAccess::CreateKey(const QString& sPath) {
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
    const KeyPath path{qint64(Hive::CurrentUser), *names};
    const auto key = store->FindKey(path);
    if (!key)
        return StatusNotFound;
    if (store->HasSubkey(*key))
        return StatusAccessDenied;
    Query values = store->Prepare("DELETE FROM vals WHERE key = ?1");
    Query self = store->Prepare("DELETE FROM keys WHERE id = ?1");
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
    QJsonArray folds;
    for (const QString& name : names)
        if (IsOneKeyName(name))
            folds.append(Fold(name));
    Query values = store.Prepare("DELETE FROM vals WHERE key IN (" QV_DELETABLE_SUBKEYS ")");
    Query keys = store.Prepare("DELETE FROM keys WHERE id IN (" QV_DELETABLE_SUBKEYS ")");
    const QString list = QString::fromUtf8(QJsonDocument(folds).toJson(QJsonDocument::Compact));
    if (!values.Bind(1, parent).Bind(2, list).Run() || !keys.Bind(1, parent).Bind(2, list).Run())
        return std::nullopt;
    return sqlite3_changes(store.Handle());
}

#undef QV_DELETABLE_SUBKEYS

// The subkeys of a key that DeleteSubkeys keeps while it detaches the others.
struct DetachPlan {
    std::vector<qint64> kept;
    int detached = 0;
};

// A plan when the names take most of the key's subkeys: detaching those costs a few rows,
// where deleting them costs every row of theirs. Each subkey is matched as DeleteNamedSubkeys
// matches it: by the bytes of its stored fold.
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

// Gives the key a new row of its name under its parent, which takes its values and the
// subkeys kept; the old row keeps the others and is detached. How many subkeys went.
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

} // namespace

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
    if (plan)
        ScheduleCollection(CollectAfterDeletionMs);
    return *deleted;
}

bool clsRegistryAccess::RenameKey(const QString& sPath, const QString& sNewName) {
    ForgetReadAhead();
    const auto path = ParseKeyPath(sPath);
    if (!path || path->names.isEmpty() || !IsOneKeyName(sNewName))
        return WriteRefused();
    Store* store = OpenedStore();
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    if (!t.Active())
        return WriteRefused();
    const auto key = store->FindKey(*path);
    if (!key)
        return WriteRefused();
    KeyPath parentPath = *path;
    parentPath.names.removeLast();
    const auto parent = store->FindKey(parentPath);
    const auto sibling = parent ? store->ChildKey(*parent, sNewName) : std::nullopt;
    if (!parent || (sibling && *sibling != *key))
        return WriteRefused();
    Query q = store->Prepare("UPDATE keys SET name = ?1, fold = ?2 WHERE id = ?3");
    q.Bind(1, sNewName).Bind(2, Fold(sNewName)).Bind(3, *key);
    store->ForgetKeyIds();
    return (q.Run() && t.Commit()) || WriteRefused();
}

clsRegistryAccess::Batch::Batch(clsRegistryAccess& access) : access_(access) {
    Store* store = access_.OpenedStore();
    if (!store)
        return;
    open_ = true;
    failuresAtStart_ = access_.writeFailures_;
    if (store->BatchDepth()++ > 0)
        return;
    store->DropKeptValues();
    if (!store->Run("BEGIN IMMEDIATE"))
        access_.WriteFailed(*store);
}

clsRegistryAccess::Batch::~Batch() {
    if (!ended_)
        End(false);
}

bool clsRegistryAccess::Batch::Commit() {
    if (!ended_)
        result_ = End(true);
    return result_;
}

bool clsRegistryAccess::Batch::End(bool allOrNothing) {
    ended_ = true;
    Store* store = access_.store_.get();
    if (!open_ || !store || store->BatchDepth() == 0)
        return false;
    const bool allStored = access_.writeFailures_ == failuresAtStart_;
    if (--store->BatchDepth() > 0)
        return allStored;
    store->ForgetKeyIds();
    if (!store->InTransaction())
        return false; // a failure ended the transaction early; it has been told
    if (allOrNothing && !allStored) {
        store->RollBack("ROLLBACK");
        return false;
    }
    // Without all-or-nothing, what came after a failure is kept call by call.
    if (!store->Run("COMMIT")) {
        access_.WriteFailed(*store);
        store->RollBack("ROLLBACK");
        return false;
    }
    if (allStored)
        access_.WriteSucceeded();
    return allStored;
}

bool clsRegistryAccess::KeyExists(const QString& sPath) {
    return ReadKey(sPath, [](Store&, qint64) { return std::optional<bool>(true); }).has_value();
}

int clsRegistryAccess::EnumKeys(const QString& sPath, QStringList& Key) {
    Key.clear();
    const auto names = ReadKey(sPath, [](Store& store, qint64 key) -> std::optional<QStringList> {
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
    for (const auto& stored : texts)
        if (IsFoldOf(stored.foldedName, valueName))
            return &stored;
    return nullptr;
}

const clsRegistryAccess::SubkeyTexts::StoredText*
clsRegistryAccess::SubkeyTexts::FindFolded(QStringView foldedName) const {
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

namespace {

// Makes the rows of keys and their text values into SubkeyTexts, as ReadString reads them.
class SubkeyTextsRows {
public:
    using SubkeyTexts = clsRegistryAccess::SubkeyTexts;

    // A subkey, by its name, and whether any path can name it by its stored fold; with room
    // for a few values unless told how many it has later.
    static SubkeyTexts Subkey(const QString& name, QByteArrayView storedFold, bool& reachable,
                              qsizetype room = 4) {
        SubkeyTexts subkey{name, {}};
        subkey.texts.reserve(room);
        reachable = ReachableByName(name, storedFold);
        return subkey;
    }
    using StoredText = SubkeyTexts::StoredText;

    // A text value of the subkey by its stored fold and data.
    void AddText(SubkeyTexts& subkey, QByteArrayView fold, bool storedAsText, QByteArrayView raw) {
        if (const StoredText* text = Text(fold, storedAsText, raw))
            subkey.texts.append(*text);
    }
    // What a text value reads as, by its stored fold and data; nullptr when it cannot be read.
    // Valid until the next call of the same value name; `serial` tells one text read from
    // another.
    const StoredText* Text(QByteArrayView fold, bool storedAsText, QByteArrayView raw,
                           quint64* serial = nullptr) {
        ValueOfName& value = ValueNamed(fold);
        if (value.name.isEmpty() && !fold.isEmpty())
            return nullptr;
        // A list's entries mostly repeat the text of the entry before under the same name: the
        // same bytes read as the same text, made into a string once and shared.
        if (!value.read || value.lastAsText != storedAsText ||
            QByteArrayView(value.lastRaw) != raw) {
            value.last = ReadText(value.name, storedAsText, raw);
            value.lastRaw.resize(raw.size());
            if (!raw.isEmpty())
                std::memcpy(value.lastRaw.data(), raw.data(), size_t(raw.size()));
            value.lastAsText = storedAsText;
            value.read = true;
            value.serial = ++texts_;
        }
        if (serial)
            *serial = value.serial;
        return value.last ? &*value.last : nullptr;
    }

private:
    static std::optional<StoredText> ReadText(const QString& name, bool storedAsText,
                                              QByteArrayView raw) {
        const QString stored = QString::fromUtf8(raw);
        const auto text = TextAsRead(stored);
        if (!text)
            return std::nullopt;
        return StoredText{name, *text, storedAsText && ReadsAsStored(raw, stored, *text)};
    }

    // One of the few value names of a list, made into a string once (empty for a name that is
    // no UTF-8, which no reader's name can match), with the last text read under it.
    struct ValueOfName {
        QByteArray folded;
        QString name;
        bool read = false;
        bool lastAsText = false;
        QByteArray lastRaw;
        std::optional<StoredText> last;
        quint64 serial = 0;
    };
    ValueOfName& ValueNamed(QByteArrayView folded) {
        for (ValueOfName& value : valueNames_)
            if (value.folded == folded)
                return value;
        QString name = QString::fromUtf8(folded);
        if (name.toUtf8() != folded)
            name.clear();
        valueNames_.push_back({folded.toByteArray(), name});
        return valueNames_.back();
    }
    std::vector<ValueOfName> valueNames_;
    quint64 texts_ = 0;
};

// EnumSubkeyTexts of the key with that id, inside a read.
std::optional<QList<clsRegistryAccess::SubkeyTexts>>
ReadSubkeyTexts(clsRegistryAccess::Store& store, qint64 key) {
    Query q = store.Prepare("SELECT k.id, k.name, k.fold, v.fold, v.data FROM keys k"
                            " LEFT JOIN vals v ON v.key = k.id AND v.type = ?2"
                            " WHERE k.parent = ?1 ORDER BY k.fold, k.id");
    q.Bind(1, key).Bind(2, qint64(clsRegistryAccess::TypeText));
    QList<clsRegistryAccess::SubkeyTexts> subkeys;
    SubkeyTextsRows rows;
    qint64 current = -1;
    bool reachable = false;
    int step;
    while ((step = q.Step()) == SQLITE_ROW) {
        if (q.Int(0) != current) {
            current = q.Int(0);
            subkeys.append(SubkeyTextsRows::Subkey(q.Text(1), q.Bytes(2), reachable));
        }
        if (reachable && q.Type(3) != SQLITE_NULL)
            rows.AddText(subkeys.last(), q.Bytes(3), q.Type(4) == SQLITE_TEXT, q.Bytes(4));
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return subkeys;
}

// ReadSubkeyTexts, answered from the store's kept reads while they hold, and kept.
std::optional<QList<clsRegistryAccess::SubkeyTexts>>
ReadKeptSubkeyTexts(clsRegistryAccess::Store& store, qint64 key) {
    if (const QList<clsRegistryAccess::SubkeyTexts>* kept = store.KeptSubkeyTexts(key))
        return *kept;
    auto read = ReadSubkeyTexts(store, key);
    if (read)
        store.KeepSubkeyTexts(key, *read);
    return read;
}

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

// The fold of the key's subkey at that place (from 0) in the store's order: none past the
// last; false when it could not be read.
bool FoldAt(clsRegistryAccess::Store& store, qint64 key, qint64 place,
            std::optional<QByteArray>& fold) {
    Query q = store.Prepare("SELECT fold FROM keys WHERE parent = ?1 ORDER BY fold"
                            " LIMIT 1 OFFSET ?2");
    q.Bind(1, key).Bind(2, place);
    const int step = q.Step();
    fold = step == SQLITE_ROW ? std::optional(q.Bytes(0).toByteArray()) : std::nullopt;
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

// One of `parts` equal parts, in the store's order, of the subkeys of the key with that id,
// which has that many subkeys.
struct SubkeysPart {
    qint64 key;
    qint64 subkeys;
    int part;
    int parts;
};

// The subkeys of a part, by whether it begins at a fold (?2) and ends before one (?3).
constexpr const char* SubkeysOfPart[2][2] = {
    {"SELECT id, name, fold FROM keys WHERE parent = ?1 ORDER BY fold, id",
     "SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold < ?3 ORDER BY fold, id"},
    {"SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold >= ?2 ORDER BY fold, id",
     "SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold >= ?2 AND fold < ?3"
     " ORDER BY fold, id"}};

// The subkeys of the part without their values, inside a read, and the ids of those that a
// path can name, by their place in the part.
struct SubkeysRead {
    QList<clsRegistryAccess::SubkeyTexts> subkeys;
    std::vector<std::pair<qint64, qsizetype>> named;
};
std::optional<SubkeysRead> ReadSubkeysPart(clsRegistryAccess::Store& store,
                                           const SubkeysPart& part) {
    const qint64 perPart = part.subkeys / part.parts;
    std::optional<QByteArray> from, to;
    if ((part.part > 0 && !FoldAt(store, part.key, part.part * perPart, from)) ||
        (part.part < part.parts - 1 && !FoldAt(store, part.key, (part.part + 1) * perPart, to)))
        return std::nullopt;
    SubkeysRead read;
    if (part.part > 0 && !from)
        return read;
    Query q = store.Prepare(SubkeysOfPart[from.has_value()][to.has_value()]);
    q.Bind(1, part.key);
    if (from)
        q.BindText(2, *from);
    if (to)
        q.BindText(3, *to);
    // The first part has room for the whole list, which the others join.
    read.subkeys.reserve(part.part == 0               ? part.subkeys
                         : part.part < part.parts - 1 ? perPart
                                                      : part.subkeys - part.part * perPart);
    int step;
    while ((step = q.Step()) == SQLITE_ROW) {
        bool named = false;
        read.subkeys.append(SubkeyTextsRows::Subkey(q.Text(1), q.Bytes(2), named, 0));
        if (named)
            read.named.push_back({q.Int(0), read.subkeys.size() - 1});
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return read;
}

// The text values with ids in [first, end), inside a read: each one's key and the text it
// reads as, of the texts read (most values repeat the one before).
struct ValuesRead {
    std::vector<clsRegistryAccess::SubkeyTexts::StoredText> texts;
    std::vector<std::pair<qint64, quint32>> values; // key id, index in texts
};
std::optional<ValuesRead> ReadValuesPart(clsRegistryAccess::Store& store, qint64 first,
                                         qint64 end) {
    Query q = store.Prepare("SELECT key, fold, data FROM vals"
                            " WHERE id >= ?1 AND id < ?2 AND type = ?3");
    q.Bind(1, first).Bind(2, end).Bind(3, qint64(clsRegistryAccess::TypeText));
    ValuesRead read;
    read.values.reserve(size_t(std::max<qint64>(end - first, 0)));
    SubkeyTextsRows rows;
    // The place in texts of the last text of each value name, by its serial.
    std::vector<std::pair<quint64, quint32>> recent;
    int step;
    while ((step = q.Step()) == SQLITE_ROW) {
        quint64 serial = 0;
        const auto* text = rows.Text(q.Bytes(1), q.Type(2) == SQLITE_TEXT, q.Bytes(2), &serial);
        if (!text)
            continue;
        auto known = std::find_if(recent.begin(), recent.end(),
                                  [serial](const auto& r) { return r.first == serial; });
        if (known == recent.end()) {
            read.texts.push_back(*text);
            if (recent.size() >= 16)
                recent.erase(recent.begin());
            known = recent.insert(recent.end(), {serial, quint32(read.texts.size() - 1)});
        }
        read.values.push_back({q.Int(0), known->second});
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return read;
}

bool IsAtOrBelow(const KeyPath& path, const KeyPath& key) {
    if (path.hive != key.hive || path.names.size() < key.names.size())
        return false;
    for (qsizetype i = 0; i < key.names.size(); ++i)
        if (Fold(path.names[i]) != Fold(key.names[i]))
            return false;
    return true;
}

// What a read-ahead read on its own connection, in one read at one state of the file.
class ReadAheadResults {
public:
    using PrepareSubkeys = clsRegistryAccess::PrepareSubkeys;
    struct Result {
        QString path;
        KeyPath key;
        std::optional<QList<clsRegistryAccess::SubkeyTexts>> read;
        std::unique_ptr<clsRegistryAccess::PreparedSubkeys> prepared;
    };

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

void ForgetReadAheadAbove(const QString& writtenPath) {
    if (readAhead)
        readAhead->ForgetAbove(writtenPath);
}

void ForgetReadAhead() {
    if (readAhead)
        readAhead->ForgetAll();
}

} // namespace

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

bool clsRegistryAccess::TakeReadAhead(const QString& sPath, QList<SubkeyTexts>& subkeys,
                                      std::unique_ptr<PreparedSubkeys>& prepared) {
    auto taken = readAhead ? readAhead->Take(sPath) : std::nullopt;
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
    TakeReadAhead(sPath, subkeys, prepared);
    return prepared;
}

int clsRegistryAccess::EnumSubkeyTexts(const QString& sPath, QList<SubkeyTexts>& keys) {
    keys.clear();
    std::unique_ptr<PreparedSubkeys> unused;
    if (TakeReadAhead(sPath, keys, unused)) {
        readFailure_.clear();
        return int(keys.size());
    }
    const auto found = ReadKey(sPath, [this](Store& store, qint64 key) {
        auto read = ReadKeptSubkeyTexts(store, key);
        if (!read)
            ReadFailed(store.LastError().code, store.LastError().systemError);
        return read;
    });
    if (!found)
        return -1;
    keys = std::move(*found);
    return int(keys.size());
}

bool clsRegistryAccess::HaveSubkey(const QString& sPath) {
    return ReadKey(sPath, [](Store& store,
                             qint64 key) { return std::optional<bool>(store.HasSubkey(key)); })
        .value_or(false);
}

bool clsRegistryAccess::WriteString(const QString& sPath, const QString& sName,
                                    const QString& sValue) {
    // A text that could not be read back is refused, so the stored value stays readable
    // rather than turning into every reader's default.
    if (sValue.size() > MaxTextLength)
        return WriteRefused();
    return WriteValue(sPath, sName == QLatin1String("@") ? QString() : sName, TypeText, sValue);
}

bool clsRegistryAccess::WriteSubkeyTexts(const QString& sPath, const QList<SubkeyWrite>& subkeys) {
    for (const SubkeyWrite& subkey : subkeys) {
        if (!IsOneKeyName(subkey.name))
            return WriteRefused();
        for (const auto& [name, text] : subkey.texts)
            if (text.size() > MaxTextLength)
                return WriteRefused();
    }
    ForgetReadAhead();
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
    return WriteValue(sPath, sName, TypeDWORD, qint64(lValue));
}

QString clsRegistryAccess::ReadString(const QString& sPath, const QString& sName,
                                      const QString& sDefault) {
    return ReadKey(sPath,
                   [&](Store& store, qint64 key) -> std::optional<QString> {
                       const auto value = StoredValueOf(store, key, sName, TypeText);
                       return value ? TextAsRead(value->text) : std::nullopt;
                   })
        .value_or(sDefault);
}

qint32 clsRegistryAccess::ReadDWORD(const QString& sPath, const QString& sName, qint32 lDefault) {
    return ReadKey(sPath,
                   [&](Store& store, qint64 key) -> std::optional<qint32> {
                       const auto value = StoredValueOf(store, key, sName, TypeDWORD);
                       if (!value || value->storage != SQLITE_INTEGER)
                           return std::nullopt;
                       return qint32(value->number);
                   })
        .value_or(lDefault);
}

int clsRegistryAccess::EnumValues(const QString& sPath, QStringList& sName, QStringList& sValue,
                                  int OnlyType) {
    using NamesAndValues = std::pair<QStringList, QStringList>;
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
constexpr char AnyTextStartingWith[] = "SELECT 1 FROM vals WHERE" QV_TEXTS_STARTING_WITH " LIMIT 1";
constexpr char EmptyTextsStartingWith[] = "UPDATE vals SET data = '' WHERE" QV_TEXTS_STARTING_WITH;
#undef QV_TEXTS_STARTING_WITH
} // namespace

bool clsRegistryAccess::AnyTextValueStartsWith(const QString& prefix) {
    Store* store = OpenedStore();
    if (!store)
        return false;
    Transaction t(*store, Transaction::Read);
    Query q = store->Prepare(AnyTextStartingWith);
    q.Bind(1, qint64(TypeText)).Bind(2, qint64(prefix.size())).Bind(3, prefix);
    return t.Active() && q.Step() == SQLITE_ROW;
}

bool clsRegistryAccess::EmptyTextValuesStartingWith(const QString& prefix) {
    Store* store = OpenedStore();
    if (!store)
        return WriteRefused();
    Transaction t(*store, Transaction::Write);
    store->DropKeptValues();
    Query q = store->Prepare(EmptyTextsStartingWith);
    q.Bind(1, qint64(TypeText)).Bind(2, qint64(prefix.size())).Bind(3, prefix);
    if (!t.Active() || !q.Run() || !t.Commit())
        return WriteFailed(*store);
    return WriteSucceeded();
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
    if (store->InTransaction())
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
