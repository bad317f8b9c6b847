// Numbered handles for the objects the C interface hands out. A handle is never 0 or all ones,
// and numbers are not reused until the counter wraps, so a freed handle stays invalid.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace bncs {

template <class T> class HandleTable {
public:
    explicit HandleTable(std::uint32_t largest) : largest_(largest) {}

    // 0 when every number is in use.
    std::uint32_t Add(std::unique_ptr<T> item) {
        if (!item || items_.size() >= largest_ - 1) {
            return 0;
        }
        do {
            next_ = next_ >= largest_ ? 1 : next_ + 1;
        } while (items_.count(next_) != 0);
        items_.emplace(next_, std::move(item));
        return next_;
    }
    T* Find(std::uint32_t handle) const {
        const auto it = items_.find(handle);
        return it == items_.end() ? nullptr : it->second.get();
    }
    bool Remove(std::uint32_t handle) { return items_.erase(handle) != 0; }

private:
    std::uint32_t largest_;
    std::uint32_t next_ = 0;
    std::unordered_map<std::uint32_t, std::unique_ptr<T>> items_;
};

} // namespace bncs
