// Reading a key's subkeys with their text values, whole or in parts.
#include "core/StoreListReads.h"

#include <algorithm>
#include <cstring>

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

// The subkeys of a part, by whether it begins at a fold (?2) and ends before one (?3).
constexpr const char* SubkeysOfPart[2][2] = {
    {"SELECT id, name, fold FROM keys WHERE parent = ?1 ORDER BY fold, id",
     "SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold < ?3 ORDER BY fold, id"},
    {"SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold >= ?2 ORDER BY fold, id",
     "SELECT id, name, fold FROM keys WHERE parent = ?1 AND fold >= ?2 AND fold < ?3"
     " ORDER BY fold, id"}};

} // namespace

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

std::optional<QList<clsRegistryAccess::SubkeyTexts>>
ReadKeptSubkeyTexts(clsRegistryAccess::Store& store, qint64 key) {
    if (const QList<clsRegistryAccess::SubkeyTexts>* kept = store.KeptSubkeyTexts(key))
        return *kept;
    auto read = ReadSubkeyTexts(store, key);
    if (read)
        store.KeepSubkeyTexts(key, *read);
    return read;
}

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
