// The photo search over 10,000 image files of which 1,000 record a location: the search alone,
// and the model's search measured by the longest time the event loop went without turning.
#include "fixtures/PhotoFixtures.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "tools/PhotoLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "RunBenchmarks.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kFiles = 10'000;
constexpr int kLocated = 1'000;
constexpr int kPerFolder = 100;

struct Fixture
{
    QTemporaryDir home;

    Fixture()
    {
        const QString located = home.filePath(u"located.jpg"_s);
        const QString plain = home.filePath(u"plain.jpg"_s);
        PhotoFixtures::write(located, PhotoFixtures::at(38.7107, -9.1364, u"2024:05:01 14:30:00"_s), "JPEG", {640, 480});
        PhotoFixtures::write(plain, {}, "JPEG", {640, 480});
        const QStringList folders{u"Downloads"_s, u"Desktop"_s, u"Documents"_s, u"Pictures"_s};
        for (int i = 0; i < kFiles; ++i) {
            const QString folder = home.filePath(u"%1/Album %2"_s.arg(folders.at(i % folders.size())).arg(i / kPerFolder));
            QDir().mkpath(folder);
            // Every tenth file records where it was taken.
            QFile::copy(i % (kFiles / kLocated) == 0 ? located : plain, u"%1/IMG_%2.jpg"_s.arg(folder).arg(i));
        }
    }
};

const Fixture &fixture()
{
    static const Fixture instance;
    return instance;
}

void FindLocatedPhotos(benchmark::State &state)
{
    const QString home = fixture().home.path();
    for (auto _ : state) {
        const QList<LocatedPhoto> photos = PhotoLocations::find(home, true);
        if (photos.size() != kLocated)
            state.SkipWithError("photos missed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// While the model searches, a timer asks the event loop to turn every 5 ms; the longest gap
// between two turns is what a window would have stalled.
void ModelSearchLongestStall(benchmark::State &state)
{
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", fixture().home.path().toUtf8());
    QTemporaryDir settings;
    Defaults defaults(std::make_unique<QSettings>(settings.filePath(u"defaults.ini"_s), QSettings::IniFormat));
    qint64 longest = 0;
    for (auto _ : state) {
        AuditModel model(defaults);
        QEventLoop loop;
        QElapsedTimer sinceTurn;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            longest = std::max(longest, sinceTurn.restart());
        });
        QObject::connect(&model, &AuditModel::isFindingPhotosChanged, &loop, [&] {
            if (!model.isFindingPhotos())
                loop.quit();
        });
        sinceTurn.start();
        tick.start();
        model.loadLocatedPhotos();
        loop.exec();
        if (!model.locatedPhotos() || model.locatedPhotos()->size() != kLocated)
            state.SkipWithError("photos missed");
    }
    state.counters["longest_stall_ms"] = static_cast<double>(longest);
    qputenv("HOME", previousHome);
}

BENCHMARK(FindLocatedPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ModelSearchLongestStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
