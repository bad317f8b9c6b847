// The shape every channel-side list shares: entries numbered from 1, with an empty record kept
// at index 0 so that a lookup that found nothing (0) can be read like any other index.
//
// Each entry lives in a block of its own and the list holds plain pointers to them, which it
// owns, so a removal from a long list (a user leaving a channel of thousands) moves the
// pointers after it as one block of memory, not entries nor owning pointers one by one.
#pragma once

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <compare>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <typename T> class OneBasedList {
    using Slots = std::vector<T*>;

public:
    // Iterates the entries as values of T.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(typename Slots::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        const_iterator operator+(difference_type n) const { return const_iterator(at_ + n); }
        const_iterator operator-(difference_type n) const { return const_iterator(at_ - n); }
        difference_type operator-(const const_iterator& other) const { return at_ - other.at_; }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }
        auto operator<=>(const const_iterator& other) const { return at_ <=> other.at_; }

    private:
        typename Slots::const_iterator at_;
    };

    OneBasedList() { Push(std::make_unique<T>()); }
    ~OneBasedList() { DeleteFrom(0); }
    OneBasedList(const OneBasedList& other) : generation_(other.generation_) { CopyFrom(other); }
    OneBasedList& operator=(const OneBasedList& other) {
        if (this != &other) {
            DeleteFrom(0);
            CopyFrom(other);
            ++generation_;
        }
        return *this;
    }

    // Number of entries, not counting the empty record at 0.
    int Count() const { return int(items_.size()) - 1; }
    bool IsEmpty() const { return Count() == 0; }

    // Any index outside 1..Count reads the empty record, so a miss never reads past the list.
    const T& operator[](int index) const { return IsEntry(index) ? *items_[index] : *items_[0]; }
    // For updating an entry in place; the caller must pass an index of 1..Count.
    T& At(int index) {
        Q_ASSERT(IsEntry(index));
        ++generation_;
        return *items_[index];
    }
    bool IsEntry(int index) const { return index >= 1 && index <= Count(); }

    void Clear() {
        ++generation_;
        DeleteFrom(1);
    }
    // Takes the other list's entries in place of its own, at once; the other list keeps them.
    void TakeEntriesOf(OneBasedList& other) {
        ++generation_;
        ++other.generation_;
        items_.swap(other.items_);
    }
    // Room for that many entries in all, so that appending them reallocates nothing.
    void Reserve(qsizetype entries) { items_.reserve(std::size_t(entries) + 1); }
    void Append(const T& item) {
        ++generation_;
        Push(std::make_unique<T>(item));
    }
    void Append(T&& item) {
        ++generation_;
        Push(std::make_unique<T>(std::move(item)));
    }
    void Append(std::unique_ptr<T> item) {
        ++generation_;
        Push(std::move(item));
    }
    // Later entries move down by one place.
    void RemoveAt(int index) {
        if (IsEntry(index)) {
            ++generation_;
            delete items_[index];
            items_.erase(items_.begin() + index);
        }
    }
    // Removes every entry `drop` (index, entry) answers true for, in one pass asking about each
    // entry once in list order; later entries close up in order. The number removed.
    template <typename Drop> int RemoveWhere(Drop drop) {
        std::size_t kept = 1;
        for (std::size_t i = 1; i < items_.size(); ++i) {
            if (drop(int(i), std::as_const(*items_[i])))
                delete items_[i];
            else
                items_[kept++] = items_[i];
        }
        const int removed = int(items_.size() - kept);
        if (removed > 0) {
            ++generation_;
            items_.resize(kept);
        }
        return removed;
    }

    // Iterates the entries 1..Count.
    const_iterator begin() const { return const_iterator(items_.cbegin() + 1); }
    const_iterator end() const { return const_iterator(items_.cend()); }

    // Changes whenever the list may have changed, so that a reader can keep an index of it.
    quint64 Generation() const { return generation_; }

private:
    void Push(std::unique_ptr<T> item) {
        items_.push_back(item.get());
        item.release();
    }
    // Deletes the entries from `first` on and drops their places.
    void DeleteFrom(std::size_t first) {
        for (std::size_t i = first; i < items_.size(); ++i)
            delete items_[i];
        items_.resize(std::min(first, items_.size()));
    }
    void CopyFrom(const OneBasedList& other) {
        items_.reserve(other.items_.size());
        for (const T* item : other.items_)
            Push(std::make_unique<T>(*item));
    }

    Slots items_;
    quint64 generation_ = 0;
};
