// Installing a 200 MB update archive from a local HTTPS server: the archive goes to disk as it
// arrives, so the process must grow by far less than the archive (target: under 50 MB).
#include "fixtures/HttpsTestServer.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"
#include "updater/Updater.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kArchive = 200'000'000;

// A size from /proc/self/status in bytes: "VmRSS:" now, "VmHWM:" the peak since the last reset.
qint64 statusBytes(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_InstallDownload(benchmark::State &state)
{
    HttpsTestServer server;
    TrustedCertificate trust(server.identity().certificate);
    server.serve(u"localhost"_s, u"/Vellumark.zip"_s, {.generated = kArchive});
    const QString sha256 = HttpsTestServer::patternSha256(kArchive);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Applications/Vellumark.app"_s);
    Defaults defaults(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat));

    qint64 growth = 0;
    for (auto _ : state) {
        QTemporaryDir temporary;
        Updater::Setup setup;
        setup.feed = server.url(u"localhost"_s, u"/release.json"_s);
        setup.mirrorHost = u"127.0.0.1"_s;
        setup.application = dir.filePath(u"Applications/Vellumark.app"_s);
        setup.defaults = &defaults;
        setup.temporaryFolder = temporary.path();
        setup.home = dir.path();
        setup.downloadLimit = 1'000'000'000;
        Updater updater(setup);
        updater.setAvailable(Updater::Release{
            .version = u"3.0"_s, .url = server.url(u"localhost"_s, u"/Vellumark.zip"_s), .sha256 = sha256});

        const qint64 before = statusBytes("VmRSS:");
        resetPeak();
        updater.install();
        // The archive isn't a zip, so the install ends at unpacking, after the download and the fingerprint.
        if (!waitFor([&updater] { return !updater.progress(); })
            || updater.failed() != u"The download couldn't be unpacked."_s) {
            state.SkipWithError("the download did not complete");
            break;
        }
        growth = std::max(growth, statusBytes("VmHWM:") - before);
    }
    state.counters["archive_mb"] = double(kArchive) / 1e6;
    state.counters["rss_growth_mb"] = double(growth) / 1e6;
}
BENCHMARK(BM_InstallDownload)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
