#include "core/StoreSchema.h"

namespace {

// keys: one row per key; the hive roots have parent 0. fold is the name in upper case, so
// names match without regard to case while name keeps the spelling first written.
// vals: one row per value; its row id keeps the order in which values were first written.
// type is 1 text, 3 binary or 4 a 32-bit number.
constexpr SchemaStep Steps[] = {
    {1, R"sql(
CREATE TABLE keys (
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    name   TEXT NOT NULL,
    fold   TEXT NOT NULL,
    UNIQUE (parent, fold)
);
CREATE TABLE vals (
    id   INTEGER PRIMARY KEY,
    key  INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    type INTEGER NOT NULL,
    data,
    UNIQUE (key, fold)
);
INSERT INTO keys (id, parent, name, fold) VALUES
    (1, 0, 'HKCU', 'HKCU'), (2, 0, 'HKLM', 'HKLM'), (3, 0, 'HKCR', 'HKCR'),
    (4, 0, 'HKUS', 'HKUS'), (5, 0, 'HKPD', 'HKPD'), (6, 0, 'HKDD', 'HKDD'),
    (7, 0, 'HKCC', 'HKCC');
)sql"},
};

} // namespace

std::span<const SchemaStep> StoreSchemaSteps() {
    return Steps;
}
