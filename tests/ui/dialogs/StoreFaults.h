// Faults of the settings store for the editors' tests: a store that cannot take a write, and
// statements run on the store file behind the accessor's back, as a damaged or foreign store.
#pragma once

#include "core/clsRegistryAccess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <optional>

// While it lives the store takes no write of the named value, as one that breaks down part-way
// through a save; with no name it takes no write at all, as on a full disk (no file may grow).
class StoreFault {
public:
    explicit StoreFault(const QString& failingValue) : failingValue_(failingValue) {
        if (failingValue_.isEmpty()) {
            fullDisk_.emplace();
            return;
        }
        QVERIFY2(QFile::exists(clsRegistryAccess::StoreFile()), "the store is made first");
        for (const char* event : {"INSERT", "UPDATE"})
            testsupport::ExecStoreSql(
                QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON vals WHEN "
                               "upper(NEW.name) = upper('%2') BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END")
                    .arg(QLatin1String(event), failingValue_));
    }
    ~StoreFault() {
        if (fullDisk_)
            return;
        testsupport::ExecStoreSql("DROP TRIGGER fail_INSERT");
        testsupport::ExecStoreSql("DROP TRIGGER fail_UPDATE");
    }
    StoreFault(const StoreFault&) = delete;
    StoreFault& operator=(const StoreFault&) = delete;

private:
    QString failingValue_;
    std::optional<testsupport::FullDisk> fullDisk_;
};
