// The settings store file as its rows, read beside the program's own connection: for tests
// that compare what two ways of writing leave in the store.
#pragma once

#include "core/clsRegistryAccess.h"

#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace testsupport {

// Runs SQL on the store file; with `rows`, every row of the query as one line, its columns
// joined by "|".
inline bool RunStoreSql(const QString& sql, QStringList* rows = nullptr) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(clsRegistryAccess::StoreFile().toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        if (rows)
            *rows << columns.join('|');
    }
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

// Runs one or more statements on the store file behind the accessor's back, as a damaged or
// foreign store; the test fails with SQLite's message when they do not run.
inline void ExecStoreSql(const QString& sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(clsRegistryAccess::StoreFile().toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Every key and value row of the store, ids and raw data included.
inline QStringList StoreRows() {
    QStringList rows;
    RunStoreSql("SELECT id, parent, name, fold FROM keys ORDER BY id", &rows);
    RunStoreSql("SELECT id, key, name, fold, type, typeof(data), quote(data) FROM vals ORDER BY id",
                &rows);
    return rows;
}

} // namespace testsupport
