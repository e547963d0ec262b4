/*
 * Tests the recorder against windows and pictures it is given. The tests cover whether a captured
 * picture looks like an active window, how opening fails, what file a full recording produces, and
 * how sampled frames without an active window are counted. Most recordings run on a FrameClock, so
 * stage time moves one frame per frame-thread read and play() returns once enough frames exist. A
 * Grab callback can replace real window capture, so the test fixes each picture. finish() is
 * called before the file is checked; it returns a failure or nullopt.
 */
#include "video/Recorder.h"

#include "fixtures/WaitFor.h"
#include "window/ActiveLookingWindow.h"

#include "FrameClock.h"
#include "Pictures.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <random>

#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

// A window picture of `width` pixels whose close-button pixel has the given colour.
QImage windowPicture(int width, QColor closeButton)
{
    // Keeps the 1120 x 700 proportion, and d scales 26 points of a 1120-wide picture. So 1120 puts
    // the button pixel at (26, 26), 2240 at (52, 52), and both 100 and 101 at (2, 2).
    QImage image(width, width * 700 / 1120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::lightGray);
    const int d = 26 * width / 1120;
    image.setPixelColor(d, d, closeButton);
    return image;
}

TEST(RecorderLooksActive, ReadsTheCloseButtonOfTheTitleBar)
{
    struct Case
    {
        int width;
        QColor button;
        bool active;
    };
    // Each case has a near neighbour. 100 and 101 share a colour and a button pixel yet differ in
    // result. 190 in place of 191, or 140 in place of 139, flips acceptance. Together the cases
    // pin the edges of what looksActive takes.
    const Case cases[] = {
        {100, QColor(255, 95, 87), false},    {101, QColor(255, 95, 87), true},   {1120, QColor(191, 139, 0), true},
        {1120, QColor(190, 139, 0), false},   {1120, QColor(191, 140, 0), false}, {2240, QColor(255, 95, 87), true},
        {2240, QColor(200, 200, 200), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Recorder::looksActive(windowPicture(c.width, c.button)), c.active)
            << c.width << " wide, " << describe(c.button);
    }
    // A null picture, as a failed grab gives, is refused.
    EXPECT_FALSE(Recorder::looksActive(QImage()));
}

TEST(RecorderLooksActive, AcceptsTheCaptureWindowAndRefusesAPlainOne)
{
    ActiveLookingWindow active;
    active.setContent(new QLabel(QStringLiteral("Content")));
    active.resize(1120, 700);
    active.show();
    QWidget plain;
    plain.resize(1120, 700);
    plain.show();
    QCoreApplication::processEvents();
    // A 1120 x 700 window grabs as 2240 x 1400, which shows the grab has two pixels a point here.
    const QImage activeImage = Recorder::grabWindows({&active}, active.geometry());
    ASSERT_EQ(activeImage.size(), QSize(2240, 1400));
    EXPECT_TRUE(Recorder::looksActive(activeImage));
    EXPECT_FALSE(Recorder::looksActive(Recorder::grabWindows({&plain}, plain.geometry())));
    // A window list holding only a null pointer, with an empty rectangle, gives a null picture.
    EXPECT_TRUE(Recorder::grabWindows({QPointer<QWidget>()}, QRect()).isNull());
}

TEST(RecorderOpen, FailsWithTheWritersReasonForAFileItCannotMake)
{
    QTemporaryDir folder;
    const QString regularFile = folder.filePath(QStringLiteral("plain"));
    QFile file(regularFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget window;
    // A path under a regular file and a path under a missing folder can both not be created. Each
    // must fail with the prefix followed by a non-empty reason from the writer.
    for (const QString &path :
         {regularFile + QStringLiteral("/demo.mp4"), folder.filePath(QStringLiteral("missing/demo.mp4"))}) {
        auto opened = Recorder::open(path, std::make_shared<Stage>(&window));
        ASSERT_TRUE(std::holds_alternative<RavozEzode::Failure>(opened)) << path.toStdString();
        const QString message = std::get<RavozEzode::Failure>(opened).description;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Can't write the video: "))) << message.toStdString();
        EXPECT_GT(message.size(), QStringLiteral("Can't write the video: ").size()) << message.toStdString();
    }
}

// The stream's fields as ffprobe reports them.
QMap<QString, QString> probe(const QString &file)
{
    QProcess ffprobe;
    // default=nw=1 prints each field as a bare key=value line with no section wrappers, which the
    // loop below splits at the first '='.
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,profile,width,height,r_frame_rate,pix_fmt,nb_frames"),
                   QStringLiteral("-of"), QStringLiteral("default=nw=1"), file});
    ffprobe.waitForFinished(waitCapMs);
    QMap<QString, QString> fields;
    for (const QByteArray &line : ffprobe.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Lines with no '=' or with an empty key are skipped. A value may itself hold '=', since
        // only the first one splits.
        if (equals > 0)
            fields.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return fields;
}

// An empty Grab selects the two-argument open, so the recorder keeps its own capture. A failure is
// reported as a non-fatal test failure and nullptr is returned, which the caller's ASSERT_TRUE
// then stops on.
std::unique_ptr<Recorder> openRecorder(const QString &file, std::shared_ptr<Stage> stage, Recorder::Grab grab = {})
{
    auto opened =
        grab ? Recorder::open(file, std::move(stage), std::move(grab)) : Recorder::open(file, std::move(stage));
    if (auto *failure = std::get_if<RavozEzode::Failure>(&opened)) {
        ADD_FAILURE() << failure->description.toStdString();
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<Recorder>>(opened));
}

TEST(RecorderRecording, WritesAHighProfileH264FileOfTheWindow)
{
    // The test fails rather than skips, so a missing ffprobe cannot pass unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_FAIL() << "ffprobe is missing: run scripts/setup.sh";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.mp4"));
    {
        // A file already at the path checks that opening replaces it. The scope closes it before
        // the recorder opens the same path.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an old file, replaced");
    }
    ActiveLookingWindow window;
    auto *content = new QLabel(QStringLiteral("Vellumark demo recording"));
    content->setAlignment(Qt::AlignCenter);
    window.setContent(content);
    window.setGeometry(100, 100, 1120, 700);
    window.show();
    // The stage reads the FrameClock, so each frame the recorder writes moves stage time on by
    // 1/30 s. The script below therefore lands at exact frame times however slowly encoding runs.
    FrameClock frames;
    auto stage = std::make_shared<Stage>(&window, frames.clock());
    std::unique_ptr<Recorder> recorder = openRecorder(file, stage);
    ASSERT_TRUE(recorder);
    recorder->start();
    stage->placeCursor(QPointF(300, 300));
    stage->move(QPointF(560, 350), 0.4);
    stage->caption(QStringLiteral("Everything a Mac remembers, in one place"));
    // The cursor glides from (300, 300) to (560, 350) over 0.4 s. The click lands at 0.6 s and the
    // zoom at 1.2 s, leaving 1.2 s of zoomed frames before finishing at 2.4 s.
    ASSERT_TRUE(frames.play(0.6));
    stage->click();
    ASSERT_TRUE(frames.play(1.2));
    stage->setZoom(1.5, QPointF(200, 120));
    ASSERT_TRUE(frames.play(2.4));
    EXPECT_EQ(recorder->finish(), std::nullopt);
    EXPECT_EQ(recorder->badFrames(), 0);

    const QMap<QString, QString> fields = probe(file);
    EXPECT_EQ(fields.value(QStringLiteral("codec_name")), QStringLiteral("h264"));
    EXPECT_EQ(fields.value(QStringLiteral("profile")), QStringLiteral("High"));
    // The file is 1920 x 1080 while the window is 1120 x 700, so the recorder scales into a fixed
    // frame size.
    EXPECT_EQ(fields.value(QStringLiteral("width")), QStringLiteral("1920"));
    EXPECT_EQ(fields.value(QStringLiteral("height")), QStringLiteral("1080"));
    EXPECT_EQ(fields.value(QStringLiteral("r_frame_rate")), QStringLiteral("30/1"));
    EXPECT_EQ(fields.value(QStringLiteral("pix_fmt")), QStringLiteral("yuv420p"));
    // The 72 frames of 2.4 s, less any the encoder had no room for.
    EXPECT_GE(fields.value(QStringLiteral("nb_frames")).toInt(), 60);

    // Frames for a look: the whole window, then zoomed on its top-left part.
    struct Still
    {
        const char *name;
        const char *from;
        const char *at;
    };
    // -ss 0.9 seeks from the start, before the zoom; -sseof -0.5 seeks half a second before the
    // end, inside the zoomed part.
    for (const Still &still : {Still{"recording-frame", "-ss", "0.9"}, Still{"recording-zoomed", "-sseof", "-0.5"}}) {
        const QString path = QDir(pictureFolder()).filePath(QString::fromLatin1(still.name) + QStringLiteral(".png"));
        // Removing an earlier picture first stops a stale file from passing the size check if
        // ffmpeg fails.
        QFile::remove(path);
        EXPECT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("error"), QString::fromLatin1(still.from),
                                     QString::fromLatin1(still.at), QStringLiteral("-i"), file,
                                     QStringLiteral("-frames:v"), QStringLiteral("1"), path}),
                  0);
        EXPECT_EQ(QImage(path).size(), QSize(1920, 1080)) << still.name;
    }
}

TEST(RecorderRecording, CountsSampledFramesWithoutAnActiveWindow)
{
    struct Case
    {
        const char *what;
        QImage picture;
        bool bad;
    };
    // Each Grab returns its fixed picture for every frame: no picture, a window whose button pixel
    // is grey, and one whose button colour the first test accepts.
    const Case cases[] = {
        {"no window", QImage(), true},
        {"inactive window", windowPicture(2240, QColor(200, 200, 200)), true},
        {"active window", windowPicture(2240, QColor(255, 95, 87)), false},
    };
    for (const Case &c : cases) {
        // A fresh folder, window, clock and recorder per case keeps one case's count out of the
        // next.
        QTemporaryDir folder;
        QWidget window;
        FrameClock frames;
        auto stage = std::make_shared<Stage>(&window, frames.clock());
        std::unique_ptr<Recorder> recorder =
            openRecorder(folder.filePath(QStringLiteral("demo.mp4")), stage,
                         [picture = c.picture](const Stage::Windows &, const QRect &) { return picture; });
        ASSERT_TRUE(recorder);
        recorder->start();
        ASSERT_TRUE(frames.play(0.7));
        EXPECT_EQ(recorder->finish(), std::nullopt) << c.what;
        // Every fifth written frame is sampled: four or five of the 21 frames of 0.7 s.
        if (c.bad) {
            EXPECT_GE(recorder->badFrames(), 1) << c.what;
            EXPECT_LE(recorder->badFrames(), 8) << c.what;
        } else {
            EXPECT_EQ(recorder->badFrames(), 0) << c.what;
        }
    }
}

// Limits the size of the files this process writes, so writing the video fails part way.
class FileSizeLimit
{
public:
    // Only the soft limit changes, so the destructor can raise it back without privilege. SIGXFSZ
    // is ignored because its default action ends the process. With it ignored, a write past the
    // limit fails with an error instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the limit and the handler that were in force before the constructor ran.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

TEST(RecorderRecording, AFileThatCouldNotBeWrittenFailsTheRecording)
{
    QTemporaryDir folder;
    QWidget window;
    // Noise does not compress: the first frames alone outgrow the limit.
    QImage noise(2240, 1400, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed makes the noise, and so the failure, repeat from run to run. Alpha is forced to
    // 0xff, so the pixels are valid premultiplied values.
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    FrameClock frames;
    auto stage = std::make_shared<Stage>(&window, frames.clock());
    const QString file = folder.filePath(QStringLiteral("demo.mp4"));
    std::optional<RavozEzode::Failure> failure;
    {
        // The 16 KiB limit holds only inside this scope, so the checks below and the folder's
        // removal run without it. An ASSERT failing inside still lifts the limit, since returning
        // runs the destructor.
        FileSizeLimit limit(16 * 1024);
        std::unique_ptr<Recorder> recorder =
            openRecorder(file, stage, [noise](const Stage::Windows &, const QRect &) { return noise; });
        ASSERT_TRUE(recorder);
        recorder->start();
        ASSERT_TRUE(frames.play(0.5));
        failure = recorder->finish();
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.startsWith(QStringLiteral("Can't write the video: ")))
        << failure->description.toStdString();
    EXPECT_GT(failure->description.size(), QStringLiteral("Can't write the video: ").size());
    // What was written stays for a look.
    EXPECT_TRUE(QFile::exists(file));
}

TEST(RecorderRecording, UnderAFullCardNothingIsCapturedOrSampled)
{
    QTemporaryDir folder;
    QWidget window;
    FrameClock frames;
    auto stage = std::make_shared<Stage>(&window, frames.clock());
    // A card shown with zero fade is fully up from the start, so the whole recording lies under
    // it.
    QImage card(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::darkBlue);
    stage->showCard(card, 0);
    std::atomic<int> grabs = 0;
    // Counts every call to the grab; zero afterwards shows no window was captured at all.
    std::unique_ptr<Recorder> recorder = openRecorder(folder.filePath(QStringLiteral("demo.mp4")), stage,
                                                      [&grabs](const Stage::Windows &, const QRect &) {
                                                          ++grabs;
                                                          return QImage();
                                                      });
    ASSERT_TRUE(recorder);
    recorder->start();
    ASSERT_TRUE(frames.play(0.5));
    EXPECT_EQ(recorder->finish(), std::nullopt);
    EXPECT_EQ(grabs, 0);
    EXPECT_EQ(recorder->badFrames(), 0);
}

TEST(RecorderRecording, ASheetIsDrawnInItsPlaceAndNotSampled)
{
    QTemporaryDir folder;
    ActiveLookingWindow window;
    window.setGeometry(100, 100, 1120, 700);
    window.show();
    auto *sheet = new QDialog(&window);
    sheet->setStyleSheet(QStringLiteral("background: rgb(0, 200, 0)"));
    // The sheet sits 360 points right of and 52 points below the window's top-left, and is 400 x
    // 300. Its centre is (560, 202) in window points, which is (1120, 404) in the
    // two-pixels-a-point picture.
    sheet->setGeometry(window.geometry().x() + 360, window.geometry().y() + 52, 400, 300);
    sheet->open();
    ASSERT_TRUE(waitFor([sheet] { return sheet->isVisible(); }));
    FrameClock frames;
    auto stage = std::make_shared<Stage>(&window, frames.clock());
    // refreshWindows takes in the sheet opened after the stage was made, so the list holds the
    // sheet and the window.
    stage->refreshWindows();
    ASSERT_EQ(stage->snapshot(0).windows.size(), 2);
    const QImage picture = Recorder::grabWindows(stage->snapshot(0).windows, stage->snapshot(0).bounds);
    keep(picture, QStringLiteral("grab-with-sheet"));
    EXPECT_EQ(picture.pixelColor(2 * (360 + 200), 2 * (52 + 150)), QColor(0, 200, 0));
    // x = 300 lies left of the sheet's left edge at 360, so the window shows there, not green.
    EXPECT_NE(picture.pixelColor(2 * 300, 2 * 300), QColor(0, 200, 0));
    // It stands apart from the page below as on screen: an edge around it, a shadow under it.
    const QColor page = picture.pixelColor(2 * 100, 2 * 600);
    // Gives the largest drop in any channel from `than` to `pixel`; a brighter pixel gives a
    // negative value.
    auto darker = [](QColor pixel, QColor than) {
        return std::max({than.red() - pixel.red(), than.green() - pixel.green(), than.blue() - pixel.blue()});
    };
    // Row 2 * 352 - 1 is the last pixel row inside the sheet, and 2 * 362 lies 10 points below it.
    // x 766 is 6 points past the right edge at 760.
    EXPECT_GE(darker(picture.pixelColor(2 * 360, 2 * 202), QColor(0, 200, 0)), 20) << "the left edge";
    EXPECT_GE(darker(picture.pixelColor(2 * 560, 2 * (52 + 300) - 1), QColor(0, 200, 0)), 20) << "the bottom edge";
    EXPECT_GE(darker(picture.pixelColor(2 * 560, 2 * (52 + 310)), page), 10) << "the shadow below";
    EXPECT_GE(darker(picture.pixelColor(2 * 766, 2 * 202), page), 4) << "the shadow beside";

    // Even a missing picture counts for nothing while the sheet is up.
    std::unique_ptr<Recorder> recorder = openRecorder(folder.filePath(QStringLiteral("demo.mp4")), stage,
                                                      [](const Stage::Windows &, const QRect &) { return QImage(); });
    ASSERT_TRUE(recorder);
    recorder->start();
    ASSERT_TRUE(frames.play(0.5));
    EXPECT_EQ(recorder->finish(), std::nullopt);
    EXPECT_EQ(recorder->badFrames(), 0);
}

} // namespace
