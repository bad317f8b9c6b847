// Opening the store file, its schema and journal, statements, key ids and transactions.
#include "core/StoreConnection.h"

#include "core/StoreMessages.h"
#include "core/StoreSchema.h"
#include "platform/SettingsFolder.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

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

bool clsRegistryAccess::Store::EnsureOpen() {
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

bool clsRegistryAccess::Store::OpenExisting(const QString& file) {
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

bool clsRegistryAccess::Store::OpenToRead(const QString& file) {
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

std::optional<qint64> clsRegistryAccess::Store::DataVersion() {
    Query q = Prepare("PRAGMA data_version");
    if (q.Step() != SQLITE_ROW)
        return std::nullopt;
    return q.Int(0);
}

auto clsRegistryAccess::Store::CauseOfFailure() -> Error {
    return Explained(LastError());
}

auto clsRegistryAccess::Store::Explained(Error error) -> Error {
    if ((error.code & 0xFF) != SQLITE_CORRUPT)
        return error;
    if (!FoundDamaged())
        error.code = SQLITE_IOERR_READ;
    return error;
}

// Whether a quick check reads the file's pages and finds them wrong. A check that finds it
// whole, or that fails to read it (a disk that still fails), finds no damage: a page it cannot
// get is named as such in its answer.
bool clsRegistryAccess::Store::FoundDamaged() {
    sqlite3_stmt* stmt = nullptr;
    bool damaged = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr) == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_ROW) {
            const QByteArrayView answer(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            damaged = answer != QByteArrayView("ok") && !answer.contains("unable to get the page");
        } else {
            damaged = (sqlite3_extended_errcode(db_) & 0xFF) != SQLITE_IOERR;
        }
    }
    sqlite3_finalize(stmt);
    return damaged;
}

auto clsRegistryAccess::Store::LastError() const -> Error {
    return db_ ? Error{sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)}
               : Error{SQLITE_NOMEM, 0};
}

bool clsRegistryAccess::Store::RollBack(const char* sql) {
    DropKeptReads();
    return Run(sql);
}

Query clsRegistryAccess::Store::Prepare(const char* sql) {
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

std::optional<qint64> clsRegistryAccess::Store::ChildKey(qint64 parent, const QString& name) {
    Query q = Prepare("SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
    q.Bind(1, parent).Bind(2, Fold(name));
    const int step = q.Step();
    if (step == SQLITE_ROW)
        return q.Int(0);
    if (step != SQLITE_DONE)
        NoteFailedRead(q);
    return std::nullopt;
}

void clsRegistryAccess::Store::NoteFailedRead(const Query& q) {
    lookupError_ = q.Valid() ? LastError() : Error{SQLITE_ERROR, 0};
}

std::optional<qint64> clsRegistryAccess::Store::MakeChildKey(qint64 parent, const QString& name) {
    if (const auto child = ChildKey(parent, name))
        return child;
    Query q = Prepare("INSERT INTO keys (parent, name, fold) VALUES (?1, ?2, ?3)");
    q.Bind(1, parent).Bind(2, name).Bind(3, Fold(name));
    if (!q.Run())
        return std::nullopt;
    return sqlite3_last_insert_rowid(db_);
}

std::optional<qint64> clsRegistryAccess::Store::KeyId(const KeyPath& path, bool create) {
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

void clsRegistryAccess::Store::ForgetKeyIds() {
    keyIds_.clear();
    pathIds_.clear();
    DropKeptValues();
}

void clsRegistryAccess::Store::ForgetDeletedKey(const KeyPath& path) {
    QString prefix = QString::number(path.hive);
    for (const QString& name : path.names)
        prefix += QLatin1Char('\\') + Fold(name);
    keyIds_.remove(prefix);
    pathIds_.clear();
    DropKeptValues();
}

std::optional<qint64> clsRegistryAccess::Store::KnownPath(const QString& rawPath) const {
    if (!InBatch())
        return std::nullopt;
    const auto known = pathIds_.constFind(rawPath);
    return known == pathIds_.cend() ? std::nullopt : std::optional<qint64>(*known);
}

void clsRegistryAccess::Store::RememberPath(const QString& rawPath, qint64 id) {
    if (InBatch())
        pathIds_.insert(rawPath, id);
}

bool clsRegistryAccess::Store::HasDetachedKeys() {
    Query q = Prepare("SELECT 1 FROM keys WHERE parent < 0 LIMIT 1");
    return q.Step() == SQLITE_ROW;
}

bool clsRegistryAccess::Store::HasSubkey(qint64 key) {
    Query q = Prepare("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    q.Bind(1, key);
    return q.Step() == SQLITE_ROW;
}

bool clsRegistryAccess::Store::UseJournal() {
    // Inside a batch each write is a savepoint, journalling the pages it changes. Kept in
    // memory, that journal is emptied at every write's end; once spilled into a temporary
    // file, every later write of the batch would write its pages there too.
    Exec("PRAGMA temp_store=MEMORY");
    // WAL lets a reader and a writer in another copy work at once; NORMAL sync in WAL mode
    // keeps every commit atomic (a killed write leaves the old value) without an fsync
    // per commit.
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL");
}

bool clsRegistryAccess::Store::IsOurs() {
    const int version = UserVersion();
    if (version < 0) {
        const int code = versionError_ & 0xFF;
        const Error cause = CauseOfFailure();
        const bool foreign = code == SQLITE_NOTADB ||
                             (code == SQLITE_CORRUPT && (cause.code & 0xFF) == SQLITE_CORRUPT);
        failure_ = foreign ? QStringLiteral("is not a settings store") : CannotOpen(cause);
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

bool clsRegistryAccess::Store::HasTables() {
    sqlite3_stmt* stmt = nullptr;
    bool any = true; // unreadable counts as someone else's
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &stmt, nullptr) ==
        SQLITE_OK)
        any = sqlite3_step(stmt) != SQLITE_DONE;
    sqlite3_finalize(stmt);
    return any;
}

QString clsRegistryAccess::Store::CannotOpen(const Error& error) {
    return QStringLiteral("cannot be opened (%1)")
        .arg(StoreFailureReason(error.code, error.systemError, clsRegistryAccess::StoreFile()));
}

auto clsRegistryAccess::Store::ApplySchema() -> std::optional<Error> {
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
        ok = Exec(QByteArray("PRAGMA user_version = " + QByteArray::number(latest)).constData());
    if (ok && Exec("COMMIT"))
        return std::nullopt;
    // The rollback's own failure (after SQLite ended the transaction itself) says nothing.
    const Error error = LastError();
    Exec("ROLLBACK");
    return error;
}

int clsRegistryAccess::Store::UserVersion() {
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

void clsRegistryAccess::Store::Close() {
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

clsRegistryAccess::Store::Transaction::Transaction(Store& store, Kind kind)
    : store_(store), nested_(store.InTransaction()),
      active_(nested_ ? (kind == Read || store.Run("SAVEPOINT op")) : Begin(store, kind)),
      savepoint_(nested_ && kind == Write), write_(kind == Write) {}

clsRegistryAccess::Store::Transaction::~Transaction() {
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

bool clsRegistryAccess::Store::Transaction::Commit() {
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

bool clsRegistryAccess::Store::Transaction::Begin(Store& store, Kind kind) {
    // A batch whose transaction could not begin, or was ended by SQLite after a failure, writes
    // nothing more until it ends: each write on its own would keep a part of the batch.
    if (kind == Write && store.BatchDepth() > 0)
        return false;
    store.DropKeptValues();
    return store.Run(kind == Write ? "BEGIN IMMEDIATE" : "BEGIN");
}
