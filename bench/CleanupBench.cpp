// Clearing one site's history from a History database of 200,000 visits: the engine (table
// listing, backup and edit) against the same statements run straight through sqlite3.
#include "fixtures/CleanupFixtures.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The statements run in this order because the first two pick their rows by urls ids matching the
// site; if urls were emptied first, those subqueries would match nothing and the visits and search
// terms would stay. Each statement is paired with the names of the tables it reads or writes.
const QList<SQLChange> kChanges{
    {QStringLiteral("DELETE FROM visits WHERE url IN (SELECT id FROM urls WHERE url LIKE 'https://example.com/%');"),
     {QStringLiteral("visits"), QStringLiteral("urls")}},
    {QStringLiteral("DELETE FROM keyword_search_terms WHERE url_id IN (SELECT id FROM urls WHERE url LIKE 'https://example.com/%');"),
     {QStringLiteral("keyword_search_terms"), QStringLiteral("urls")}},
    {QStringLiteral("DELETE FROM urls WHERE url LIKE 'https://example.com/%';"), {QStringLiteral("urls")}},
};

// Holds a 200,000-visit History built once at `original`, and a working copy placed where a
// Default Chrome profile keeps it under the temporary home.
struct Workspace
{
    QTemporaryDir dir;
    // Members are initialised in declaration order, so `dir` already exists when these paths are
    // taken from it.
    QString original = dir.filePath(QStringLiteral("original/History"));
    QString database = dir.filePath(QStringLiteral("Library/Application Support/Google/Chrome/Default/History"));

    Workspace() { CleanupFixtures::chromiumHistory(original, 200000); }

    // Restores the untouched database and drops the Backups folder before each iteration, so every
    // run edits the same data and backups do not pile up. The old copy is removed first because
    // QFile::copy does not overwrite an existing file.
    void reset() const
    {
        QFile::remove(database);
        QDir().mkpath(QFileInfo(database).absolutePath());
        QFile::copy(original, database);
        QDir(dir.filePath(QStringLiteral("Backups"))).removeRecursively();
    }
};

const Workspace &workspace()
{
    // Built once per process and shared by both benchmarks.
    static const Workspace shared;
    return shared;
}

void BM_EngineClearsOneSite(benchmark::State &state)
{
    const Workspace &work = workspace();
    const Cleaner cleaner{
        .home = work.dir.path(),
        .backups = work.dir.filePath(QStringLiteral("Backups")),
        .moveToTrash = [](const QString &) { return std::optional<QString>(); },
        .runningApps = [] { return QSet<QString>(); },
        .sqlite = QStringLiteral("/usr/bin/sqlite3"),
        .log = work.dir.filePath(QStringLiteral("cleanup.log")),
    };
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work.reset();
        // Reset and stamp stay outside the timed part. The seconds field cycles through 00 to 59:
        // run 7 gives 09:05:07Z and run 61 gives 09:05:01Z.
        const QString stamp = QStringLiteral("2026-03-01T09:05:%1Z").arg(run++ % 60, 2, 10, QLatin1Char('0'));
        state.ResumeTiming();
        // A truthy result from run is counted as a failed edit.
        if (cleaner.run(Step::EditDatabase{work.database, kChanges, {}}, stamp))
            state.SkipWithError("the edit failed");
    }
}

void BM_Sqlite3ClearsOneSite(benchmark::State &state)
{
    const Workspace &work = workspace();
    // The whole edit goes to sqlite3 as one argument: a busy timeout, an immediate transaction,
    // the three deletes, a commit and a VACUUM.
    QString sql = QStringLiteral("PRAGMA busy_timeout=3000; BEGIN IMMEDIATE;");
    for (const SQLChange &change : kChanges)
        sql += QLatin1Char(' ') + change.sql;
    sql += QStringLiteral(" COMMIT; VACUUM;");
    for (auto _ : state) {
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
        if (ProcessRunner::run(QStringLiteral("/usr/bin/sqlite3"), {work.database, sql}, ToolUse::SqliteEdit).status != 0)
            state.SkipWithError("sqlite3 failed");
    }
}

} // namespace

// Each benchmark runs for at least three seconds of iterations and is timed by the wall clock.
BENCHMARK(BM_EngineClearsOneSite)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_Sqlite3ClearsOneSite)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

BENCHMARK_MAIN();
