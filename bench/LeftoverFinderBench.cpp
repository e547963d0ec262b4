// The leftover search over a Library of 50,000 entries, 2,000 of them named for removed apps, with
// 300 apps installed; the system lookup reads a fake application registry of 5,000 bundles, in
// the real tool's layout, and counts how often it is asked.
#include "fakes/FakeTools.h"
#include "fixtures/TempHome.h"
#include "platform/AppBundle.h"
#include "tools/LeftoverFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// The totals work out as 300 × 2 files for installed apps, plus 2,000 candidates, plus filler from
// index 2,600 up to 49,999, which is 600 + 2,000 + 47,400 = 50,000 entries.
constexpr int kEntries = 50'000;
constexpr int kCandidates = 2'000;
constexpr int kInstalled = 300;
constexpr int kRegistered = 5'000;

// Bundles a temporary home holding the Library tree and the registry dump, the set of installed
// identifiers, and the fake tools that serve the dump.
struct Library
{
    QTemporaryDir home;
    QSet<QString> installed;
    FakeTools tools;

    Library()
    {
        // The dump has two header lines and then one block per bundle, each opened by a line of 80
        // dashes and giving path, name, identifier, version, schemes and bindings.
        QFile dump(home.filePath(QStringLiteral("registry.txt")));
        dump.open(QIODevice::WriteOnly);
        dump.write("Checking data integrity......done.\nStatus: Database is seeded.\n");
        for (int i = 0; i < kRegistered; ++i) {
            const QByteArray n = QByteArray::number(i);
            dump.write(QByteArray(80, '-') + "\npath:                       /Applications/App" + n + ".app (0x1a00)\n"
                       "name:                       App" + n + "\nidentifier:                 com.registered" + n
                       + ".app (0x8c00)\ncanonical id:               com.registered" + n
                       + ".app (0x8c04)\nversion:                    1.0\nclaimed schemes:            app" + n
                       + ":\nclaim id:                   Document (0x5920)\nbindings:                   .doc" + n + "\n");
        }
        dump.close();
        // The fake lsregister just prints the dump with cat, and mdfind is registered as missing.
        tools.fakeScript(Tool::Lsregister, QStringLiteral("cat '%1'").arg(dump.fileName()));
        tools.missing(Tool::Mdfind);
        const QStringList folders = {QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                     QStringLiteral("Containers"), QStringLiteral("HTTPStorages"),
                                     QStringLiteral("WebKit"), QStringLiteral("Preferences"),
                                     QStringLiteral("Saved Application State")};
        for (const QString &folder : folders)
            QDir().mkpath(home.filePath(QStringLiteral("Library/") + folder));
        // Each entry is a small file holding four bytes.
        auto touch = [this](const QString &relative) {
            QFile file(home.filePath(QStringLiteral("Library/") + relative));
            file.open(QIODevice::WriteOnly);
            file.write("data");
        };
        // Each installed identifier gets a Caches entry and a Preferences plist.
        for (int i = 0; i < kInstalled; ++i) {
            const QString id = QStringLiteral("com.vendor%1.app").arg(i);
            installed.insert(id);
            touch(QStringLiteral("Caches/") + id);
            touch(QStringLiteral("Preferences/") + id + QStringLiteral(".plist"));
        }
        // Candidates go round the first five folders by i % 5, so Preferences and Saved
        // Application State get none; i = 7 lands in Containers.
        for (int i = 0; i < kCandidates; ++i) {
            const QString id = QStringLiteral("org.gone%1.tool").arg(i);
            touch(folders.at(i % 5) + QLatin1Char('/') + id);
        }
        // Filler entries go round all seven folders by i % 7 and carry names that are not
        // identifiers.
        for (int i = kCandidates + 2 * kInstalled; i < kEntries; ++i)
            touch(folders.at(i % folders.size()) + QStringLiteral("/entry %1").arg(i));
    }
};

void BM_FindLeftovers(benchmark::State &state)
{
    // The Library and registry are built on the first call and reused afterwards.
    static const Library library;
    std::atomic<int> lookups = 0;
    std::atomic<qsizetype> asked = 0;
    // The lookup passed in counts each call and each identifier it is given, then returns what
    // AppBundle::known reports.
    const LeftoverFinder finder{
        library.home.path(),
        [] { return library.installed; },
        [&](const QStringList &ids) {
            ++lookups;
            asked += ids.size();
            return AppBundle::known(ids);
        },
    };
    // Only the last iteration's leftover count is reported.
    qsizetype found = 0;
    for (auto _ : state)
        found = finder.find().size();
    state.counters["leftovers"] = double(found);
    // Both totals are averaged over iterations: 6 lookups in 3 iterations reports 2 per search.
    state.counters["lookups per search"] = double(lookups) / double(state.iterations());
    state.counters["identifiers asked"] = double(asked) / double(state.iterations());
}
BENCHMARK(BM_FindLeftovers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
