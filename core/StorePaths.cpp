// The store's path and name rules.
#include "core/StorePaths.h"

#include "core/StoreSchema.h"
#include "core/clsRegistryAccess.h"

#include <algorithm>

namespace {

// One hive's short prefix, its long name, and the hive whose value ParseKeyPath hands out as the
// root's row id.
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

// Only the path's first component names the hive, by its prefix or its long name: a long
// name further down is an ordinary key name, so such a key stays reachable and deletable.
std::optional<qint64> HiveOf(const QString& component) {
    // Matching ignores case: "hkcu" and "Hkey_Current_User" both give Hive::CurrentUser.
    const QString upper = component.toUpper();
    for (const HiveName& h : HiveNames)
        if (upper == QLatin1String(h.prefix) || upper == QLatin1String(h.longName))
            return qint64(h.hive);
    return std::nullopt;
}

} // namespace

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QChar AsciiUpper(QChar c) {
    // Only a to z change; digits, punctuation and non-ASCII letters are returned as they are.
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
    // An ASCII name folds to a string of the same length, so differing sizes settle it without
    // comparing characters.
    if (folded.size() != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (AsciiUpper(name[i]) != folded[i])
            return false;
    return true;
}

std::optional<QStringList> SplitKeyNames(QString subkey) {
    // Only one trailing backslash is dropped: "A\B\\" still ends in an empty name after the split
    // and makes the path invalid.
    if (subkey.endsWith(QLatin1Char('\\')))
        subkey.chop(1);
    // An empty remainder, or a lone backslash, names the hive root and gives no names.
    if (subkey.isEmpty())
        return QStringList();
    const QStringList names = subkey.split(QLatin1Char('\\'));
    for (const QString& name : names)
        if (name.isEmpty() || name.size() > clsRegistryAccess::MaxTextLength)
            return std::nullopt;
    return names;
}

std::optional<KeyPath> ParseKeyPath(const QString& path) {
    // Without a backslash the whole path must be a hive name: "HKCU\Software" gives CurrentUser
    // and ["Software"], while "HKCU\" gives CurrentUser and no names.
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
    // Only spaces count as blanks here; tabs and other whitespace are kept.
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

std::optional<QString> TextAsRead(const QString& stored) {
    // The length limit applies to the whole stored text, including anything after a NUL, before
    // the text is cut.
    if (stored.size() > clsRegistryAccess::MaxTextLength)
        return std::nullopt;
    const qsizetype nul = stored.indexOf(QChar(0));
    // For example, "  ab" followed by a NUL and "cd" reads back as "ab".
    return WithoutLeadingBlanks(nul < 0 ? stored : stored.left(nul));
}

bool IsOneKeyName(const QString& name) {
    return !name.isEmpty() && name.size() <= clsRegistryAccess::MaxTextLength &&
           !name.contains(QLatin1Char('\\'));
}

bool ReachableByName(const QString& name, QByteArrayView storedFold) {
    if (!IsOneKeyName(name))
        return false;
    // An ASCII name folds to ASCII, whose UTF-8 bytes are its characters.
    if (!IsAscii(name))
        return Fold(name).toUtf8() == storedFold;
    // Here the name is ASCII, so its fold must match the stored bytes one for one.
    if (storedFold.size() != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (AsciiUpper(name[i]) != QLatin1Char(storedFold[i]))
            return false;
    return true;
}

bool ReadsAsStored(QByteArrayView raw, const QString& stored, const QString& read) {
    // A length that differs means TextAsRead cut a NUL tail or leading blanks.
    if (read.size() != stored.size())
        return false;
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; });
    // ASCII bytes decode one character per byte. Otherwise re-encoding the read text must give
    // back exactly the stored bytes.
    return ascii || read.toUtf8() == raw;
}

bool IsAtOrBelow(const KeyPath& path, const KeyPath& key) {
    // A path shorter than the key cannot lie at or below it.
    if (path.hive != key.hive || path.names.size() < key.names.size())
        return false;
    for (qsizetype i = 0; i < key.names.size(); ++i)
        if (Fold(path.names[i]) != Fold(key.names[i]))
            return false;
    return true;
}
