// Fuzzes the store's readers over a hostile settings.db, and the secret unprotection.
// The first input byte picks what the rest is: the whole file; patches to a valid store's
// bytes; rows written into a valid store behind the class's back (wrong types, odd names,
// keys that are their own parent); or a stored secret.
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <sqlite3.h>

namespace {

const QString Configuration = ProfileSubkey("Default", ConfigurationKey);

QTemporaryDir& Home() {
    static QTemporaryDir home;
    return home;
}

QString StoreFile() {
    return QDir(Home().path()).filePath("settings.db");
}

void RemoveStore() {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(StoreFile() + suffix);
}

QByteArray FileBytes() {
    QFile file(StoreFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QByteArray& bytes) {
    RemoveStore();
    QFile file(StoreFile());
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A small store as the program leaves it, its bytes kept whole in one file.
const QByteArray& ValidStore() {
    static const QByteArray bytes = [] {
        RemoveStore();
        {
            clsRegistryAccess reg;
            reg.WriteString(Configuration, "Server", "useast.battle.net");
            reg.WriteDWORD(Configuration, "Verbyte", 205);
            WriteSecret(reg, Configuration, SecretValuePassword, "hunter2");
            reg.WriteString(ProfileSubkey("Default", DatabaseKey) + "\\Someone", "Rank", "Op");
        }
        return FileBytes(); // the last close checkpoints the log into the file
    }();
    return bytes;
}

// Rows of fuzzed values written with SQLite itself, so the file stays a store.
void WriteHostileRows(const QByteArray& data) {
    WriteFile(ValidStore());
    sqlite3* db = nullptr;
    if (sqlite3_open(StoreFile().toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* key = nullptr;
    sqlite3_stmt* val = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO keys (id, parent, name, fold) VALUES (?,?,?,?)",
                       -1, &key, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT OR REPLACE INTO vals (key, name, fold, type, data) "
                       "VALUES (?,?,?,?,?)",
                       -1, &val, nullptr);
    for (const QByteArray& row : data.split('\x01')) {
        if (row.size() < 3)
            continue;
        const int a = quint8(row[0]) % 12, b = quint8(row[1]) % 12, kind = quint8(row[2]);
        const QByteArray text = row.mid(3);
        if (kind % 2 == 0) {
            sqlite3_bind_int(key, 1, a + 1);
            sqlite3_bind_int(key, 2, b);
            sqlite3_bind_blob(key, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(key, 4, text.toUpper().constData(), int(text.size()),
                              SQLITE_TRANSIENT);
            sqlite3_step(key);
            sqlite3_reset(key);
        } else {
            sqlite3_bind_int(val, 1, a + 1);
            sqlite3_bind_text(val, 2, text.left(8).constData(), int(text.left(8).size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(val, 3, text.left(8).toUpper().constData(), int(text.left(8).size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(val, 4, (kind >> 1) % 6);
            if (kind & 0x40)
                sqlite3_bind_int64(val, 5, qint64(text.size()) << (kind % 40));
            else
                sqlite3_bind_blob(val, 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(val);
            sqlite3_reset(val);
        }
    }
    sqlite3_finalize(key);
    sqlite3_finalize(val);
    sqlite3_close(db);
}

// The one-query read of a key's subkeys must give what ReadString gives for each of them, in
// a file SQLite finds sound; in a damaged one the two may read different pages, and only
// reading without harm counts.
void CheckSubkeyTexts(clsRegistryAccess& reg, const QString& path, bool sound) {
    QList<clsRegistryAccess::SubkeyTexts> subkeys;
    QStringList keys;
    const int found = reg.EnumSubkeyTexts(path, subkeys);
    if (!sound)
        return;
    if (found != reg.EnumKeys(path, keys))
        __builtin_trap();
    for (qsizetype i = 0; i < subkeys.size(); ++i) {
        if (subkeys[i].name != keys[i])
            __builtin_trap();
        const QString& name = keys[i];
        if (name.isEmpty() || name.size() > clsRegistryAccess::MaxTextLength || name.contains('\\'))
            continue; // no path reaches such a key by name
        const QString subpath = path + (path.endsWith('\\') ? "" : "\\") + name;
        QStringList names, values;
        reg.EnumValues(subpath, names, values, clsRegistryAccess::AnyType);
        for (const QString& value : names + QStringList{"Rank", "Missing"})
            if (subkeys[i].Text(value, "d") != reg.ReadString(subpath, value, "d"))
                __builtin_trap();
    }
}

// Every reader over every key a profile load touches, and every key found below them.
void ReadEverything(bool sound) {
    clsRegistryAccess reg;
    reg.Usable();
    QStringList paths{SettingsRootKey,
                      Configuration,
                      ProfilesKeyPrefix,
                      QueuesKeyPrefix,
                      ProfileSubkey("Default", DatabaseKey),
                      "HKCU",
                      "HKLM\\x"};
    for (int i = 0; i < paths.size() && i < 64; ++i) {
        const QString path = paths[i];
        QStringList keys, names, values;
        if (reg.EnumKeys(path, keys) > 0)
            for (const QString& k : keys)
                paths << path + (path.endsWith('\\') ? "" : "\\") + k;
        reg.EnumValues(path, names, values, clsRegistryAccess::AnyType);
        for (const QString& name : names) {
            reg.ReadString(path, name, "d");
            reg.ReadDWORD(path, name, 7);
            ReadSecret(reg, path, name);
        }
        reg.KeyExists(path);
        reg.HaveSubkey(path);
        CheckSubkeyTexts(reg, path, sound);
    }
    SecretReader secrets(reg, Configuration);
    for (const QString& name : {SecretValuePassword, SecretValueCdkey})
        secrets.Read(name);
    secrets.Report();
    reg.AnyTextValueStartsWith(ProtectedValueMarker);
}

void UnprotectHostile(const QByteArray& data) {
    ValidStore(); // makes the key
    const QString asText = QString::fromLatin1(data);
    TryUnprotectSecret(ProtectedValueMarker + asText);
    TryUnprotectSecret(ProtectedValueMarker + QString::fromLatin1(data.toBase64()));
    UnprotectSecret(asText, "x");
    // Whatever is protected reads back the same.
    const QString plain = QString::fromUtf8(data.left(MaxSecretBytes / 4));
    clsRegistryAccess reg;
    const auto sealed = ProtectSecret(reg, plain, "x");
    if (!sealed || TryUnprotectSecret(*sealed) != plain)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    qputenv("QUORVANEL_HOME", Home().path().toLocal8Bit());
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    bool sound = true; // the file was written by SQLite itself
    switch (data[0] % 4) {
    case 0:
        WriteFile(rest);
        sound = false;
        break;
    case 1: {
        QByteArray bytes = ValidStore();
        for (qsizetype at = 0; at + 2 < rest.size(); at += 3)
            bytes[(quint8(rest[at]) | quint8(rest[at + 1]) << 8) % bytes.size()] = rest[at + 2];
        WriteFile(bytes);
        sound = false;
        break;
    }
    case 2:
        WriteHostileRows(rest);
        break;
    case 3:
        UnprotectHostile(rest);
        return 0;
    }
    ReadEverything(sound);
    return 0;
}
