/*
 * Renders press screenshots of the main window on demo content. render fills one model from the
 * demo data. Then, for each appearance, it opens an off-screen window, selects each listed page,
 * captures it at twice its size, scales the capture to the final size and deletes the raw file.
 * The theme in use before the run is put back whatever the outcome, and the first failure stops
 * everything.
 */
#include "app/PressShots.h"

#include "model/AuditModel.h"
#include "platform/CommandLine.h"
#include "platform/Defaults.h"
#include "platform/LoopWait.h"
#include "platform/StandardError.h"
#include "tools/DemoTables.h"
#include "widgets/Theme.h"
#include "window/ActiveLookingWindow.h"
#include "window/MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <filesystem>
#include <system_error>

namespace RavozEzode {

namespace {

using namespace Qt::StringLiterals;

// A capture at twice this size is 2240 by 1400. Both this size and the final size are in a 16:10
// ratio, so scaling while ignoring the aspect ratio does not distort.
constexpr QSize kWindowSize(1120, 700);
constexpr QSize kFinalSize(2880, 1800);
constexpr qreal kCaptureScale = 2;
constexpr int kActiveChecks = 12;

struct Appearance
{
    const char *folder;
    Theme::Scheme scheme;
};

constexpr Appearance appearances[] = {{"light", Theme::Scheme::Light}, {"dark", Theme::Scheme::Dark}};

std::optional<Failure> makeFolder(const QString &path)
{
    std::error_code error;
    // Creates every missing level; a folder that already exists is not an error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return Failure{path + u": "_s + QString::fromLocal8Bit(error.message())};
    return std::nullopt;
}

// Lets the window lay out and draw, and the model's queued work run.
void spin(int milliseconds)
{
    waitInEventLoop(std::chrono::milliseconds(milliseconds));
}

void bringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

// Scales the raw capture to the final size; the raw file stays as it is.
std::optional<Failure> resize(const QString &raw, const QString &final)
{
    QImageReader reader(raw);
    const QImage image = reader.read();
    // A failed read gives a null image, and the reader's error text goes into the failure.
    if (image.isNull())
        return Failure{u"sips failed: "_s + reader.errorString()};
    QImageWriter writer(final, "png");
    if (!writer.write(image.scaled(kFinalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)))
        return Failure{u"sips failed: "_s + writer.errorString()};
    return std::nullopt;
}

// Captures the page until it shows the active look, at most twelve checks; a page that never does
// is kept with a warning.
std::optional<Failure> capturePage(QWidget *window, const QString &raw, const QString &label)
{
    if (std::optional<Failure> failure = capture(window, raw))
        return failure;
    // Traced: the first capture plus at most eleven retries makes twelve in all. On the twelfth
    // inactive check the warning is written, the window is brought forward once more and the loop
    // ends, leaving the last capture in place with no failure.
    for (int check = 1; !looksActive(raw); ++check) {
        if (check == kActiveChecks)
            writeToStandardError(label + u" looks inactive: bring Vellumark to the front and run again\n"_s);
        bringToFront(window);
        spin(600);
        if (check == kActiveChecks)
            break;
        if (std::optional<Failure> failure = capture(window, raw))
            return failure;
    }
    return std::nullopt;
}

void fillModel(AuditModel &model)
{
    // Replays the demo report lines through a builder, so the model gets sections and meta without
    // an audit running.
    model.setDemo(DemoData::load());
    ReportBuilder builder;
    for (const ReportLine &line : model.demo()->lines)
        builder.apply(line);
    model.setSections(builder.sections);
    model.setMeta(builder.meta);
    model.setFreeSpaceNow(model.demo()->freeSpace);

    model.findWiFiNetworks();
    model.loadRememberedAddresses();
    model.loadLocatedPhotos();
    model.findLeftovers();
    model.loadRemovableApps();

    const QList<LocatedPhoto> photos = DemoTables::photos();
    // Needs at least five demo photos, because at() picks the second and the fifth.
    model.setPhotoSelection({photos.at(1).id(), photos.at(4).id()});
    QSet<QString> ticked;
    // Ticks the titles of the first six plans, or fewer if the model has fewer.
    for (const CleanupPlan &plan : model.cleanupPlans().mid(0, 6))
        ticked.insert(plan.title);
    model.setCleanupSelection(ticked);
    model.setHandOverTicked({u"music"_s, u"messages"_s});
}

std::optional<Failure> renderAppearance(AuditModel &model, const QString &folder, const Appearance &appearance)
{
    const QString name = QString::fromLatin1(appearance.folder);
    const QString subfolder = QDir(folder).filePath(name);
    if (std::optional<Failure> failure = makeFolder(subfolder))
        return failure;
    Theme::apply(appearance.scheme);

    ActiveLookingWindow window;
    window.setContent(new MainWindow(model));
    // Placed far off-screen at the fixed capture size; the size is set again after the window is
    // shown.
    window.move(-6000, 200);
    window.resize(kWindowSize);
    window.show();
    window.resize(kWindowSize);
    bringToFront(&window);

    for (const Page &page : pages) {
        model.setSelection(QString::fromLatin1(page.page));
        spin(1500);
        bringToFront(&window);
        spin(400);
        const QString base = QDir(subfolder).filePath(QString::fromLatin1(page.name));
        const QString raw = base + u"-raw.png"_s;
        const QString label = QString::fromLatin1(page.name) + u" ("_s + name + u")"_s;
        if (std::optional<Failure> failure = capturePage(&window, raw, label))
            return failure;
        if (std::optional<Failure> failure = resize(raw, base + u".png"_s))
            return failure;
        // The raw file is deleted only after the scaled copy is written; a failure returns first
        // and leaves the raw file behind.
        QFile::remove(raw);
    }
    window.hide();
    return std::nullopt;
}

} // namespace

std::optional<QString> requestedFolder(const QStringList &arguments)
{
    const std::optional<QString> folder = CommandLine::argumentAfter(arguments, u"--press-shots");
    if (!folder)
        return std::nullopt;
    // A relative path is resolved against the current working directory.
    return QFileInfo(*folder).absoluteFilePath();
}

std::optional<Failure> render(const QString &folder, Defaults &defaults)
{
    if (std::optional<Failure> failure = makeFolder(folder))
        return failure;
    defaults.setVolatileValue(u"hasSeenWelcome"_s, true);
    defaults.setVolatileValue(u"lastSplashDay"_s, QDateTime::currentDateTime());

    AuditModel model(defaults);
    fillModel(model);
    const Theme::Scheme before = Theme::scheme();
    std::optional<Failure> failure;
    for (const Appearance &appearance : appearances) {
        failure = renderAppearance(model, folder, appearance);
        if (failure)
            break;
    }
    Theme::apply(before);
    return failure;
}

std::optional<Failure> capture(QWidget *window, const QString &file)
{
    // The image is twice the window's size with a device pixel ratio of 2, so the widget lays out
    // as usual at double density. A zero-sized window gives a null image and so this failure.
    QImage image(window->size() * kCaptureScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Failure{u"screencapture failed: the window gave no image"_s};
    image.setDevicePixelRatio(kCaptureScale);
    image.fill(Qt::transparent);
    window->render(&image);
    QImageWriter writer(file, "png");
    if (!writer.write(image))
        return Failure{file + u": "_s + writer.errorString()};
    return std::nullopt;
}

bool looksActive(const QString &file)
{
    const QImage image(file);
    // An unreadable capture counts as active, which ends capturePage's retries instead of looping
    // on it.
    if (image.isNull())
        return true;
    // The probe point scales with the picture: for a 2240 by 1400 capture it is x 52, y 52.
    const int x = static_cast<int>(image.width() * 26.0 / kWindowSize.width());
    const int y = static_cast<int>(image.height() * 26.0 / kWindowSize.height());
    if (!image.valid(x, y))
        return true;
    const QColor colour = image.pixelColor(x, y).toRgb();
    // The pixel counts as active only when it is strongly red: red above 0.75 and green below
    // 0.55.
    return colour.redF() > 0.75 && colour.greenF() < 0.55;
}

} // namespace RavozEzode
