// Serial numbers beside a 1-based list: one for each entry, given when it is appended, rising
// in list order and never given twice. A lookup can hold an entry's serial while entries
// further up come and go, and find the entry's place again by binary search; a reader that
// keeps a copy can tell an entry that stayed from one that came after it.
#pragma once

#include <QList>
#include <QtGlobal>
#include <algorithm>

class ListSerials {
public:
    // Forgets the entries but keeps counting, so no serial is given again.
    void Clear() { serials_.clear(); }
    // The serial of an entry appended to the list.
    quint64 Append() {
        serials_.append(next_);
        return next_++;
    }
    // Index as in the list, 1 for the first entry.
    void RemoveAt(int index) { serials_.removeAt(index - 1); }
    quint64 At(int index) const { return serials_[index - 1]; }
    // The entry's index, or 0 when no entry holds the serial.
    int IndexOf(quint64 serial) const {
        const auto at = std::lower_bound(serials_.cbegin(), serials_.cend(), serial);
        return at != serials_.cend() && *at == serial ? int(at - serials_.cbegin()) + 1 : 0;
    }
    // Drops the serial of every index `drop` answers true for, in one pass.
    template <typename Drop> void RemoveWhere(Drop drop) {
        qsizetype kept = 0;
        for (qsizetype i = 0; i < serials_.size(); ++i)
            if (!drop(int(i) + 1))
                serials_[kept++] = serials_[i];
        serials_.resize(kept);
    }

private:
    QList<quint64> serials_;
    quint64 next_ = 1;
};
