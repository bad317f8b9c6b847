// How the settings store reads a key's subkeys with their text values, as EnumSubkeyTexts
// gives them: in one statement, or in parts (the subkeys in the store's order, the values by
// their ids) that the read-ahead reads on connections of their own and puts together.
#pragma once

#include "core/StoreConnection.h"

#include <QList>
#include <optional>
#include <utility>
#include <vector>

// EnumSubkeyTexts of the key with that id, inside a read.
std::optional<QList<clsRegistryAccess::SubkeyTexts>>
ReadSubkeyTexts(clsRegistryAccess::Store& store, qint64 key);

// ReadSubkeyTexts, answered from the store's kept reads while they hold, and kept.
std::optional<QList<clsRegistryAccess::SubkeyTexts>>
ReadKeptSubkeyTexts(clsRegistryAccess::Store& store, qint64 key);

// One of `parts` equal parts, in the store's order, of the subkeys of the key with that id,
// which has that many subkeys.
struct SubkeysPart {
    qint64 key;
    qint64 subkeys;
    int part;
    int parts;
};

// The subkeys of the part without their values, inside a read, and the ids of those that a
// path can name, by their place in the part.
struct SubkeysRead {
    QList<clsRegistryAccess::SubkeyTexts> subkeys;
    std::vector<std::pair<qint64, qsizetype>> named;
};
std::optional<SubkeysRead> ReadSubkeysPart(clsRegistryAccess::Store& store,
                                           const SubkeysPart& part);

// The text values with ids in [first, end), inside a read: each one's key and the text it
// reads as, of the texts read (most values repeat the one before).
struct ValuesRead {
    std::vector<clsRegistryAccess::SubkeyTexts::StoredText> texts;
    std::vector<std::pair<qint64, quint32>> values; // key id, index in texts
};
std::optional<ValuesRead> ReadValuesPart(clsRegistryAccess::Store& store, qint64 first, qint64 end);
