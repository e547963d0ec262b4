#include "Pictures.h"
#include "Program.h"
#include "fixtures/WaitFor.h"
#include "fixtures/TempHome.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Runs a tool to its end; its standard output, or nothing when it failed.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(waitCapMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The "key=value" lines ffprobe prints.
QHash<QString, QString> probe(const QString &file)
{
    QHash<QString, QString> values;
    const std::optional<QString> output = run(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-select_streams"_s, u"v:0"_s,
                                                             u"-show_entries"_s,
                                                             u"stream=codec_name,profile,width,height,r_frame_rate"
                                                             u":format=duration"_s,
                                                             u"-of"_s, u"default=noprint_wrappers=1"_s, file});
    for (const QString &line : output.value_or(QString()).split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

// When the last frame is shown. The file's length runs on past it by as long as the gap before it,
// which a busy machine makes longer than the usual 1/30 s.
double lastFrameTime(const QString &file)
{
    const std::optional<QString> output = run(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-select_streams"_s, u"v:0"_s,
                                                             u"-show_entries"_s, u"packet=pts_time"_s, u"-of"_s,
                                                             u"csv=p=0"_s, file});
    double last = 0;
    for (const QString &line : output.value_or(QString()).split(u'\n', Qt::SkipEmptyParts))
        last = std::max(last, line.toDouble());
    return last;
}

// The program records its whole tour of the demo content, as a user would start it, and the file
// is the promised video; some of its frames are kept for a person to look at.
TEST(DemoVideoRecording, RecordsTheWholeTour)
{
    TempHome home;
    const QString file = home.path(u"tour.mp4"_s);
    QProcess vellumark;
    startVellumark(vellumark, home, {u"--demo"_s, u"--demo-video"_s, file});
    ASSERT_TRUE(vellumark.waitForFinished(waitCapMs));
    const QString errors = QString::fromUtf8(vellumark.readAllStandardError());
    EXPECT_EQ(vellumark.exitCode(), 0) << errors.toStdString();
    // Every view the tour clicks was found where it is.
    EXPECT_FALSE(errors.contains(QRegularExpression(u"Demo video: no .* on screen"_s))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(u"left out"_s)) << errors.toStdString();

    const QHash<QString, QString> video = probe(file);
    EXPECT_EQ(video.value(u"codec_name"_s), u"h264"_s);
    EXPECT_EQ(video.value(u"profile"_s), u"High"_s);
    EXPECT_EQ(video.value(u"width"_s), u"1920"_s);
    EXPECT_EQ(video.value(u"height"_s), u"1080"_s);
    EXPECT_EQ(video.value(u"r_frame_rate"_s), u"30/1"_s);
    // The fixed waits alone are 25.25 s; clicks, scrolls and the two audits add to them.
    const double duration = video.value(u"duration"_s).toDouble();
    EXPECT_GT(duration, 35);
    const double end = lastFrameTime(file);

    // The last frame: every frame of the final seconds is written over the one before, so the picture
    // is the last one whatever its time stamp.
    const QStringList last{u"-update"_s, u"1"_s};
    const struct
    {
        const char *name;
        double at;
        QStringList frames;
    } shots[] = {{"title", 1.0, {u"-frames:v"_s, u"1"_s}},    {"audit", 9.0, {u"-frames:v"_s, u"1"_s}},
                 {"choosing", 17.0, {u"-frames:v"_s, u"1"_s}}, {"review", 24.0, {u"-frames:v"_s, u"1"_s}},
                 {"tools", end - 7.5, {u"-frames:v"_s, u"1"_s}}, {"end", end - 3, last}};
    for (const auto &shot : shots) {
        // Taken in this run's own folder: another copy of the suite may be taking the same frames.
        const QString png = home.path(QString::fromLatin1(shot.name) + u".png"_s);
        run(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s, u"-ss"_s, QString::number(shot.at), u"-i"_s, file}
                             + shot.frames + QStringList{png});
        const QImage picture(png);
        EXPECT_EQ(picture.size(), QSize(1920, 1080)) << shot.name;
        if (!picture.isNull())
            keep(picture, u"tour-"_s + QString::fromLatin1(shot.name));
    }
}

} // namespace
