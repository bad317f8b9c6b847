// The settings store's detached keys: when a deletion takes most of a key's subkeys, they are
// detached from every path's reach in a few rows, and their rows are collected later, a few on
// each idle turn.
#pragma once

#include "core/StoreConnection.h"

#include <QStringList>
#include <optional>
#include <vector>

// The subkeys of a key that DeleteSubkeys keeps while it detaches the others.
struct DetachPlan {
    std::vector<qint64> kept;
    int detached = 0;
};

// A plan when the names take most of the key's subkeys: detaching those costs a few rows,
// where deleting them costs every row of theirs. Each subkey is matched as a deletion of the
// named subkeys matches it: by the bytes of its stored fold.
std::optional<DetachPlan> PlanDetach(clsRegistryAccess::Store& store, qint64 parent,
                                     const QStringList& names);
// Gives the key a new row of its name under its parent, which takes its values and the
// subkeys kept; the old row keeps the others and is detached. How many subkeys went.
std::optional<int> DetachSubkeys(clsRegistryAccess::Store& store, qint64 key,
                                 const DetachPlan& plan);
