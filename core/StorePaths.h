// How the settings store names its keys and values: the hive prefixes of a path, the key
// names behind them, the one folded form in which two names are the same, and what a stored
// text reads back as. Pure functions of their arguments, touching no file.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A parsed path: the hive root's row id and the key names below it (none for the root).
struct KeyPath {
    qint64 hive;
    QStringList names;
};

bool IsAscii(QStringView text);
QChar AsciiUpper(QChar c);
// Names are nearly always ASCII, which folds without the Unicode tables.
QString Fold(const QString& name);
// Fold(name) == folded, without making the fold of an ASCII name.
bool IsFoldOf(QStringView folded, const QString& name);
// Key names behind the hive; one trailing backslash names the same key as without it. An
// empty name inside the path, or one too long to enumerate whole, makes the path invalid
// rather than addressing a nameless or unlistable key.
std::optional<QStringList> SplitKeyNames(QString subkey);
// The hive and key names of a path; none when it names no hive or holds an invalid name.
std::optional<KeyPath> ParseKeyPath(const QString& path);
// True when the path names the key or a key below it.
bool IsAtOrBelow(const KeyPath& path, const KeyPath& key);
QString WithoutLeadingBlanks(const QString& text);
QString WithoutSurroundingBlanks(const QString& text);
// What a text value reads back as: nothing when it is too long to read, else the text up to
// its first NUL without leading blanks.
std::optional<QString> TextAsRead(const QString& stored);
// True when the name can stand as one whole component of a key path.
bool IsOneKeyName(const QString& name);
// True when a path naming the key by its name as read reaches it: the name is one whole path
// component, and its fold is what the store holds as the key's fold.
bool ReachableByName(const QString& name, QByteArrayView storedFold);
// True when writing the text read back from these stored bytes would store the same bytes:
// nothing was cut off or left out in reading, and the bytes were valid UTF-8.
bool ReadsAsStored(QByteArrayView raw, const QString& stored, const QString& read);
