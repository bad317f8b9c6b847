// The one accessor of the settings store: a tree of keys holding text, 32-bit and binary
// values, addressed by hive-prefixed paths such as "HKCU\Software\Quorvanel\Queues\Default".
// The tree lives in one SQLite file in the settings folder; every call opens a transaction,
// reads or writes the file and commits, so a second running copy sees each write at once
// (a Batch joins many calls into one transaction).
// A file that cannot be used (not a settings store, of a newer format, not openable) is
// reported once in the chat window, naming it and why; it is never written to, and every
// reader gives its default. A write that fails is reported once until a write succeeds.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

class clsRegistryAccess {
public:
    // Value types, as EnumValues reports and filters them.
    static constexpr int TypeText = 1;
    static constexpr int TypeBinary = 3;
    static constexpr int TypeDWORD = 4;
    static constexpr int AnyType = -1;
    // The longest text value (and key name) that reads back; anything longer is refused.
    static constexpr int MaxTextLength = 254;
    // DeleteKey's status codes besides 0 (deleted).
    static constexpr int StatusNotFound = 2;
    static constexpr int StatusAccessDenied = 5; // the key has subkeys, or is a hive root
    static constexpr int StatusStoreFailed = 1;

    clsRegistryAccess();
    ~clsRegistryAccess();
    clsRegistryAccess(const clsRegistryAccess&) = delete;
    clsRegistryAccess& operator=(const clsRegistryAccess&) = delete;

    // While on (from construction), the writers create a missing key and its parents.
    bool CreateKeyIfDoesntExists() const { return createKeys_; }
    void SetCreateKeyIfDoesntExists(bool offon) { createKeys_ = offon; }

    // Creates the key and every missing parent; an existing key is left as it is.
    bool CreateKey(const QString& sPath);
    // Deletes one key below the current user's hive, given without the hive prefix, when it
    // has no subkeys. Returns 0 when deleted, else a nonzero status.
    int DeleteKey(const QString& sPath);
    // DeleteKey of each named subkey of the key, as one store write: a name that is missing
    // there, or whose key has subkeys, is passed over; one that is no single key name (empty,
    // too long, holding a backslash) names no subkey. The number of keys deleted, or
    // StatusStoreFailed negated when the store refused and none is deleted.
    // When most of a key's subkeys go, as a list's Clear takes them, the write only detaches
    // them, out of every path's reach; their rows are deleted later, a few on each idle turn.
    int DeleteSubkeys(const QString& sPath, const QStringList& names);
    // The fewest names of which DeleteSubkeys may detach the subkeys instead of deleting them.
    static constexpr int DetachedAtLeast = 64;
    // Deletes the rows of detached subkeys, at most this many rows (keys and values) in each
    // collection, as one short write of its own.
    static constexpr int CollectedRowsAtMost = 1000;
    // One collection of detached rows; true while some are left. It waits (true) while a
    // batch of this accessor or another copy's write holds the store, and stops (false) when
    // the store refuses it.
    bool CollectDetached();
    // Collections run on their timer's turns: the first a while after the deletion (or the
    // opening of a store that holds detached rows), then one every CollectIntervalMs until none
    // is left, each once due by the program's clock. The timer calls this; tests may too.
    void CollectDetachedWhenDue();
    static constexpr int CollectAfterDeletionMs = 1000;
    static constexpr int CollectAfterOpeningMs = 5000;
    static constexpr int CollectIntervalMs = 20;
    // True while collections are scheduled.
    bool CollectionScheduled() const { return collectDueTick_.has_value(); }
    // Gives the key (with every value and subkey below it) a new name under the same parent.
    // Refused when the key is missing, is a hive root, or a sibling already has the name
    // (letter case aside); a change of letter case alone is allowed. A store that cannot be
    // written is told as for any other write.
    bool RenameKey(const QString& sPath, const QString& sNewName);
    // True when the last write asked for failed at the store file (and was told), rather than
    // being stored or refused.
    bool LastWriteFailed() const { return lastWriteFailed_; }
    bool KeyExists(const QString& sPath);
    // The key's direct subkeys in case-insensitive name order; -1 (and an empty list) when the
    // key is missing.
    int EnumKeys(const QString& sPath, QStringList& Key);
    // The number of the key's direct subkeys, as EnumKeys gives it, without listing them.
    int CountSubkeys(const QString& sPath);
    bool HaveSubkey(const QString& sPath);

    // A subkey's name with its text values as ReadString reads them, by value name.
    struct SubkeyTexts {
        struct StoredText {
            QString foldedName; // FoldedName of the value's name
            QString text;       // as ReadString reads it
            bool exact = false; // stored as text of exactly these characters
            // True when WriteString of the text would leave the store as it is.
            bool Holds(QStringView written) const { return exact && text == written; }
        };
        QString name;
        QList<StoredText> texts;
        // The value that ReadString of that value on the subkey reads; nullptr when it would
        // give its default.
        const StoredText* Find(const QString& valueName) const;
        // As Find of a value name whose FoldedName that is: a reader of many subkeys folds its
        // value names once.
        const StoredText* FindFolded(QStringView foldedName) const;
        // What ReadString of that value on the subkey gives, with fallback as its default.
        QString Text(const QString& valueName, const QString& fallback = QString()) const;
        // True when WriteString of the text to that value would leave the store as it is.
        bool Holds(const QString& valueName, const QString& text) const;
    };
    // EnumKeys with every subkey's text values, in one read; -1 (and an empty list) when the
    // key is missing or could not be read, as ReadFailure() then tells. A subkey that no path
    // can name (its name holds a backslash, or does not fold to what the file holds) shows no
    // values, as ReadString finds none there.
    int EnumSubkeyTexts(const QString& sPath, QList<SubkeyTexts>& keys);
    // Why the last EnumSubkeyTexts (or other read of a key) could not read the store, in the
    // program's words ("the disk could not be read or written"); empty when it read, even when
    // the key was missing.
    const QString& ReadFailure() const { return readFailure_; }

    // What a reader of a key's subkeys makes of them, made ahead of the reader's turn.
    class PreparedSubkeys {
    public:
        virtual ~PreparedSubkeys() = default;
    };
    // Makes a PreparedSubkeys of the subkeys read for a path, on a thread of the read-ahead: it
    // must touch nothing that another thread may use.
    using PrepareSubkeys = std::function<std::unique_ptr<PreparedSubkeys>(
        const QString& path, const QList<SubkeyTexts>& subkeys)>;

    // Reads ahead what EnumSubkeyTexts gives for some keys, on threads and connections of
    // its own, while the program does other work: the keys are those pathsOf names for the
    // text value valueName of the key valuePath (empty when missing), as the store holds
    // them. pathsOf and prepare run on those threads. A later EnumSubkeyTexts or
    // TakePreparedSubkeys of one of those paths, by the same spelling, takes its result once
    // when nothing can have changed it since: no write through an accessor to the key or
    // below, no key deleted or renamed, no commit of another connection. A new read-ahead
    // replaces the one before.
    static void ReadAhead(const QString& valuePath, const QString& valueName,
                          std::function<QStringList(const QString& value)> pathsOf,
                          PrepareSubkeys prepare = {});
    // Drops what was read ahead and not taken.
    static void DropReadAhead();
    // Calls `then` once the read-ahead has ended, in a turn of the event loop of its own (at
    // once when none runs or it has ended), unless `context` is gone by then: the taker of what
    // was read ahead need not freeze a turn waiting for it.
    static void WhenReadAheadEnds(QObject* context, std::function<void()> then);
    // What prepare made of the path's subkeys read ahead, taken as EnumSubkeyTexts takes
    // them, so that an EnumSubkeyTexts of the path that follows gives them again at no cost;
    // nullptr when nothing read ahead for the path holds.
    std::unique_ptr<PreparedSubkeys> TakePreparedSubkeys(const QString& sPath);

    // While one lives, the accessor's calls share one write transaction, committed when the
    // outermost batch ends: a bulk load or write-back costs one commit, and key paths are
    // looked up once. Each call still succeeds or fails whole, and a failure is told as
    // without a batch. Another copy waits for the batch's end to write.
    // Ended by its destructor, a batch commits whatever succeeded. Commit ends it all or
    // nothing: when a write inside it failed or was refused (a text too long, an invalid
    // path), or the store could not be used, the outermost batch rolls everything back, so
    // the store holds the state from before the batch. While the outermost batch has no
    // transaction (it could not begin one, or SQLite ended it after a failure), every write
    // is refused, and Commit answers false.
    class Batch {
    public:
        explicit Batch(clsRegistryAccess& access);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // True when every write since the batch began was stored and, for the outermost
        // batch, the commit succeeded. An inner batch only reports; its outermost one decides.
        // Called again, it gives the first answer.
        bool Commit();
        // True when a write since the batch began was refused as a text too long to be stored.
        bool RefusedTooLong() const { return access_.tooLongRefusals_ != tooLongAtStart_; }

    private:
        bool End(bool allOrNothing);
        clsRegistryAccess& access_;
        bool open_ = false;
        bool ended_ = false;
        bool result_ = false;
        quint64 failuresAtStart_ = 0;
        quint64 tooLongAtStart_ = 0;
    };

    // The value name "@" names the key's default (unnamed) value.
    bool WriteString(const QString& sPath, const QString& sName, const QString& sValue);
    // A subkey's name and the texts to write to it, each as a value name and its text.
    struct SubkeyWrite {
        QString name;
        QList<std::pair<QString, QString>> texts;
    };
    // WriteString of every text to its subkey of the key, as one store write: the key is
    // looked up once, and either everything is stored or (refused or failed) nothing.
    bool WriteSubkeyTexts(const QString& sPath, const QList<SubkeyWrite>& subkeys);
    // A missing value, a value of another type or a text over 254 characters reads as
    // sDefault; otherwise the text up to its first NUL, leading blanks removed.
    QString ReadString(const QString& sPath, const QString& sName, const QString& sDefault);
    bool WriteDWORD(const QString& sPath, const QString& sName, qint32 lValue);
    qint32 ReadDWORD(const QString& sPath, const QString& sName, qint32 lDefault);
    // Lists the key's values of one type (or AnyType) in the order they were first written;
    // -1 with both lists untouched when the key is missing.
    int EnumValues(const QString& sPath, QStringList& sName, QStringList& sValue, int OnlyType);

    // True when some text value anywhere in the store begins with prefix.
    bool AnyTextValueStartsWith(const QString& prefix);
    // Empties every text value anywhere in the store that begins with prefix, as one write:
    // false (and none is emptied) when the store refused.
    bool EmptyTextValuesStartingWith(const QString& prefix);

    // The store file opens and is a settings store this version can read (said once in the
    // chat window when it is not).
    bool Usable();
    // Opens the store file on a thread of its own while the program does other work; the first
    // call that needs the store takes the connection. A file that is missing or not of this
    // version's format is left to that call.
    void OpenAhead();
    // The form in which the store compares key and value names: two names of one form name
    // the same key or value.
    static QString FoldedName(const QString& name);
    // The store file in the settings folder.
    static QString StoreFile();

    // The open store file; defined with the operations.
    class Store;

private:
    // Each returns what the write returns, saying once why writes fail.
    bool WriteFailed(Store& store);
    bool WriteSucceeded();
    // A write refused before it reaches the file (an invalid path, a text too long to read
    // back, a missing key while keys are not created): nothing is said, but the batch it is
    // part of fails as for a failed write.
    bool WriteRefused();
    // Notes why a read could not read the store, for ReadFailure(), from SQLite's extended
    // result code and the system's error number behind it, as the store explains them.
    void ReadFailed(Store& store, int sqliteCode, int systemError);
    static bool LastCallFailed(Store& store);
    // WriteRefused of a text too long to be stored, which a batch can tell from the others.
    bool RefusedAsTooLong();
    // The store, opened (again) when it is not open yet or its file has moved or gone;
    // nullptr when it cannot be used.
    Store* OpenedStore();
    // Runs `read` on the store and the id of the key at the path, inside one read
    // transaction; an empty result when the path is invalid, the store unusable or the key
    // missing. `read` returns a std::optional.
    template <typename Read> auto ReadKey(const QString& sPath, Read read);
    // Runs `write` on the store and the id of the key at the path (created while CreateKeys is
    // on) inside one write transaction, committed when `write` returns true; `write` says why
    // it fails with WriteFailed or WriteRefused.
    template <typename Write> bool WriteKey(const QString& sPath, Write write);
    // Takes what was read ahead for the path when it still holds, keeping the subkeys as the
    // store's last read of the key; false when nothing holds.
    bool TakeReadAhead(const QString& sPath, QList<SubkeyTexts>& subkeys,
                       std::unique_ptr<PreparedSubkeys>& prepared);
    // Writes one value of the type under the key at the path (created while CreateKeys is on).
    template <class Data>
    bool WriteValue(const QString& sPath, const QString& sName, int type, Data data);
    // Schedules the collections, the first in delayMs, unless they are scheduled already.
    void ScheduleCollection(int delayMs);
    void StartCollectTimer(qint64 delayMs);
    std::unique_ptr<Store> store_;
    std::future<std::unique_ptr<Store>> openedAhead_;
    bool createKeys_ = true;
    QString reportedOpenFailure_;
    bool writeFailureReported_ = false;
    QString readFailure_;
    bool lastWriteFailed_ = false;
    quint64 writeFailures_ = 0;   // every failed or refused write, so a batch can tell one happened
    quint64 tooLongRefusals_ = 0; // the refusals of texts too long to be stored
    std::optional<qint64> collectDueTick_;
    QPointer<QTimer> collectTimer_; // owned by the application, made at the first collection
};
