// The shape every channel-side list shares: entries numbered from 1, with an empty record kept
// at index 0 so that a lookup that found nothing (0) can be read like any other index.
#pragma once

#include <QList>

template <typename T> class OneBasedList {
public:
    OneBasedList() { items_.append(T{}); }

    // Number of entries, not counting the empty record at 0.
    int Count() const { return int(items_.size()) - 1; }
    bool IsEmpty() const { return Count() == 0; }

    // Any index outside 1..Count reads the empty record, so a miss never reads past the list.
    const T& operator[](int index) const { return IsEntry(index) ? items_[index] : items_[0]; }
    // For updating an entry in place; the caller must pass an index of 1..Count.
    T& At(int index) {
        Q_ASSERT(IsEntry(index));
        ++generation_;
        return items_[index];
    }
    bool IsEntry(int index) const { return index >= 1 && index <= Count(); }

    void Clear() {
        ++generation_;
        items_.clear();
        items_.append(T{});
    }
    void Append(const T& item) {
        ++generation_;
        items_.append(item);
    }
    // Later entries move down by one place.
    void RemoveAt(int index) {
        if (IsEntry(index)) {
            ++generation_;
            items_.removeAt(index);
        }
    }

    // Iterates the entries 1..Count.
    auto begin() const { return items_.cbegin() + 1; }
    auto end() const { return items_.cend(); }

    // Changes whenever the list may have changed, so that a reader can keep an index of it.
    quint64 Generation() const { return generation_; }

private:
    QList<T> items_;
    quint64 generation_ = 0;
};
