// Entries' indexes by a key, for exact lookups in a long list: an open-addressing table of the
// keys' hashes beside the keys themselves, kept by index. A key's hash can be taken ahead, on
// any thread, so that filing thousands of entries at once only probes the table.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

class NameIndex {
public:
    static size_t HashOf(QStringView key);

    void Clear();
    void Reserve(qsizetype keys);

    // The index filed under the key; 0 when none is.
    int Find(const QString& key) const { return Find(key, HashOf(key)); }
    int Find(const QString& key, size_t hash) const;
    // Files the key under the next index (Count() + 1); false, filing nothing, when that key is
    // filed already.
    bool Add(QString key, size_t hash);
    bool Add(QString key) {
        const size_t hash = HashOf(key);
        return Add(std::move(key), hash);
    }
    // The indexes filed are 1..Count().
    int Count() const { return int(keys_.size()) - 1; }

private:
    struct Slot {
        quint32 hash;
        int index; // 0 for a free slot
    };
    size_t SlotOf(const QString& key, size_t hash) const;
    void Grow(size_t slotCount);

    std::vector<Slot> slots_;          // a power of two in size, at most 3/4 of them used
    std::vector<QString> keys_ = {{}}; // by index; 0 holds no key
};
