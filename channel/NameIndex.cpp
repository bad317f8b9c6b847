/*
 * Implements the index as linear probing over a power-of-two table: a key's search starts at its
 * hash's low bits and steps one slot on, wrapping, until a free slot or the key.
 */
#include "channel/NameIndex.h"

#include <QHashFunctions>
#include <bit>
#include <utility>

namespace {

// Slots enough for that many keys, a quarter of them free at least.
size_t SlotsFor(size_t keys) {
    // For example 12 keys give max(16, 17) = 17, rounded up to 32 slots.
    return std::bit_ceil(std::max<size_t>(16, keys + keys / 3 + 1));
}

} // namespace

size_t NameIndex::HashOf(QStringView key) {
    return qHash(key, QHashSeed::globalSeed());
}

void NameIndex::Clear() {
    slots_.clear();
    // Index 0 stays reserved, so new keys are numbered from 1 again.
    keys_.resize(1);
}

void NameIndex::Reserve(qsizetype keys) {
    keys_.reserve(size_t(keys) + 1);
    if (SlotsFor(size_t(keys)) > slots_.size())
        Grow(SlotsFor(size_t(keys)));
}

size_t NameIndex::SlotOf(const QString& key, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        // The stored hash is compared before the string to skip most comparisons; the loop ends
        // because Add always leaves a free slot.
        if (slot.index == 0 || (slot.hash == quint32(hash) && keys_[size_t(slot.index)] == key))
            return at;
    }
}

int NameIndex::Find(const QString& key, size_t hash) const {
    // An empty table finds nothing without probing, where the mask would be computed from size
    // zero.
    return slots_.empty() ? 0 : slots_[SlotOf(key, hash)].index;
}

bool NameIndex::Add(QString key, size_t hash) {
    // Growing to twice the needed size spaces out the rehashes as keys are added.
    if (SlotsFor(keys_.size()) > slots_.size())
        Grow(SlotsFor(keys_.size()) * 2);
    Slot& slot = slots_[SlotOf(key, hash)];
    if (slot.index != 0)
        return false;
    slot = {quint32(hash), int(keys_.size())};
    keys_.push_back(std::move(key));
    return true;
}

void NameIndex::Grow(size_t slotCount) {
    // Only slots move; keys keep their indexes, so no key is hashed again.
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slotCount, Slot{0, 0}));
    const size_t mask = slotCount - 1;
    for (const Slot& slot : old) {
        if (slot.index == 0)
            continue;
        // The slot's place comes from the low bits of the hash, which it keeps.
        size_t at = slot.hash & mask;
        while (slots_[at].index != 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}
