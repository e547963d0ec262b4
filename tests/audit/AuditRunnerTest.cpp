/*
 * Runs the audit runner against small shell scripts written into a temporary folder and installed
 * with setScriptOverride, which TearDown clears again. A helper connects to a stream's records,
 * finished and failed signals and spins an event loop until one of the last two arrives, with a
 * 60-second guard. The cases cover line breaks and records split across writes, undecodable and
 * overlong lines, argument order, records delivered while the script still runs, failures reported
 * only after the consumer connects, cancelling or destroying from inside slots, and ending the
 * script's whole process group. LineSplitter is also tested directly, and so is finding the script
 * relative to the real executable.
 */
#include "audit/AuditError.h"
#include "audit/AuditRunner.h"

#include "fakes/FakeTools.h"
#include "fixtures/WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <functional>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first so that nested paths such as the fake executable's bin
    // folder can be written in one call; Truncate makes a rewritten script lose its previous body
    // entirely.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT_TRUE in a void helper only returns from this helper, so the calling test goes on even
    // when the file could not be opened.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// What a consumer saw of one run.
struct Outcome
{
    QList<ReportLine> records;
    bool finished = false;
    // Holds the message of the failed signal; an empty optional means failed never fired.
    std::optional<QString> failure;
};

// A fixture script stands in for the audit script while the test runs.
class AuditRunnerTest : public testing::Test
{
protected:
    // Without this reset a later test would still run the previous test's fixture script instead
    // of the normal lookup.
    void TearDown() override { AuditRunner::setScriptOverride({}); }

    QString useScript(const QByteArray &body)
    {
        // The same file name is used every time, so each call replaces the script that the
        // previous case wrote.
        const QString path = m_dir.filePath(QStringLiteral("mac-cairn-watch.sh"));
        writeFile(path, body);
        AuditRunner::setScriptOverride(path);
        return path;
    }

    // Runs until finished or failed; `onRecords` may act on the stream while it runs.
    static Outcome run(AuditStream &stream, const std::function<void(const QList<ReportLine> &)> &onRecords = {})
    {
        // The lambdas capture this local outcome and loop by reference, which is only valid
        // because loop.exec() returns before the function does.
        Outcome outcome;
        QEventLoop loop;
        // Records are appended before the callback runs, so a callback already sees its own batch
        // inside outcome.records.
        QObject::connect(&stream, &AuditStream::records, &loop, [&](const QList<ReportLine> &records) {
            outcome.records += records;
            if (onRecords)
                onRecords(records);
        });
        QObject::connect(&stream, &AuditStream::finished, &loop, [&] {
            outcome.finished = true;
            loop.quit();
        });
        QObject::connect(&stream, &AuditStream::failed, &loop, [&](const QString &message) {
            outcome.failure = message;
            loop.quit();
        });
        // Guards against a stream that never ends: the test fails and the loop quits instead of
        // hanging.
        QTimer::singleShot(60000, &loop, [&] {
            ADD_FAILURE() << "the stream never ended";
            loop.quit();
        });
        loop.exec();
        return outcome;
    }

    static Outcome run(const QStringList &arguments = {})
    {
        // The stream lives only for this run and is destroyed when the helper returns.
        const std::unique_ptr<AuditStream> stream = AuditRunner::lines(arguments);
        return run(*stream);
    }

    // Renders each record as "t:text", using "-" when there is no text, so {"t":"note","text":"a"}
    // becomes "note:a".
    static QStringList texts(const QList<ReportLine> &records)
    {
        QStringList out;
        for (const ReportLine &record : records)
            out << record.t + QLatin1Char(':') + record.text.value_or(QStringLiteral("-"));
        return out;
    }

    QTemporaryDir m_dir;
};

// Every case but one must give exactly the records a and b, whatever the line breaks, pauses,
// junk, noise on standard error or exit status.
TEST_F(AuditRunnerTest, ReadsEveryLineEndAndSkipsWhatDoesNotDecode)
{
    struct Case { const char *name; const char *script; QStringList expected; };
    const QStringList ab = {QStringLiteral("note:a"), QStringLiteral("note:b")};
    // The invalid byte \377 must come out as U+FFFD, and in the junk case only the two note lines
    // produce records: empty lines, plain text, {}, [1], {"t":3} and the item line give none. The
    // 300000 bytes on standard error and the 20000000-byte line sit between real records to show
    // that reading goes on past both.
    const Case cases[] = {
        {"LF", R"(printf '{"t":"note","text":"a"}\n{"t":"note","text":"b"}\n')", ab},
        {"CR", R"(printf '{"t":"note","text":"a"}\r{"t":"note","text":"b"}\r')", ab},
        {"CR LF", R"(printf '{"t":"note","text":"a"}\r\n{"t":"note","text":"b"}\r\n')", ab},
        {"CR LF across two writes",
         R"(printf '{"t":"note","text":"a"}\r'; sleep 0.1; printf '\n{"t":"note","text":"b"}\n')", ab},
        {"a record written in pieces",
         R"(printf '{"t":"no'; sleep 0.1; printf 'te","text":"a"}\n{"t":"note",'; sleep 0.1; printf '"text":"b"}\n')", ab},
        {"last line without a break", R"(printf '{"t":"note","text":"a"}\n{"t":"note","text":"b"}')", ab},
        {"invalid UTF-8", R"(printf '{"t":"note","text":"x\377y"}\n')", {QString::fromUtf16(u"note:x\uFFFDy")}},
        {"junk and undecodable lines",
         "printf '\\n\\nplain text\\n{}\\n{\"t\":\"item\",\"count\":3,\"text\":\"n\"}\\n[1]\\n"
         "{\"t\":\"note\",\"text\":\"a\"}\\n{\"t\":3}\\n{\"t\":\"note\",\"text\":\"b\"}\\n\\n'",
         ab},
        {"noise on standard error",
         R"(head -c 300000 /dev/zero | tr '\0' x >&2; printf '{"t":"note","text":"a"}\n'; echo oops >&2; printf '{"t":"note","text":"b"}\n')",
         ab},
        {"exit status 1 after records", R"(printf '{"t":"note","text":"a"}\n{"t":"note","text":"b"}\n'; exit 1)", ab},
        {"a line past the limit between records",
         R"(printf '{"t":"note","text":"a"}\n'; head -c 20000000 /dev/zero | tr '\0' x; printf '\n{"t":"note","text":"b"}\n')",
         ab},
    };
    for (const Case &c : cases) {
        useScript(c.script);
        // Each case calls lines() anew, so the script is looked up again from the override that
        // useScript just set.
        const Outcome outcome = run();
        EXPECT_TRUE(outcome.finished) << c.name;
        EXPECT_FALSE(outcome.failure) << c.name;
        EXPECT_EQ(texts(outcome.records), c.expected) << c.name;
    }
}

TEST_F(AuditRunnerTest, PassesThePathJsonAndTheArgumentsInOrder)
{
    // $0 is the script path, so the first record must be that path, then -json, then the caller's
    // arguments; "a b,c" must arrive as one argument.
    const QString path =
        useScript(R"(for a in "$0" "$@"; do printf '{"t":"note","text":"%s"}\n' "$a"; done)");
    const Outcome outcome = run({QStringLiteral("-v"), QStringLiteral("-deep"), QStringLiteral("a b,c")});
    EXPECT_EQ(texts(outcome.records), (QStringList{QStringLiteral("note:") + path, QStringLiteral("note:-json"),
                                                   QStringLiteral("note:-v"), QStringLiteral("note:-deep"),
                                                   QStringLiteral("note:a b,c")}));
}

TEST_F(AuditRunnerTest, RecordsArriveWhileTheScriptRuns)
{
    const QString go = m_dir.filePath(QStringLiteral("go"));
    // The script prints a, then polls every 0.02 s for the go file before printing b, so b can
    // only appear after a has reached the consumer.
    useScript(QByteArray(R"(printf '{"t":"note","text":"a"}\n'; while [ ! -e ")") + go.toUtf8() +
              R"(" ]; do sleep 0.02; done; printf '{"t":"note","text":"b"}\n')");
    const std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
    // Creating the go file from the records slot shows that records are delivered while the script
    // is still running, not after it exits.
    const Outcome outcome = run(*stream, [&](const QList<ReportLine> &) { writeFile(go, {}); });
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(texts(outcome.records), (QStringList{QStringLiteral("note:a"), QStringLiteral("note:b")}));
}

TEST_F(AuditRunnerTest, FailuresArriveAfterTheConsumerConnects)
{
    // The override points at a file that does not exist, so lines() cannot start anything; the
    // failure must still reach slots connected after lines() returned.
    AuditRunner::setScriptOverride(m_dir.filePath(QStringLiteral("nothing-here.sh")));
    const Outcome missing = run();
    EXPECT_EQ(missing.failure, QStringLiteral("The audit script, mac-cairn-watch.sh, is missing from the app."));
    // The missing-script message must be the description of a default AuditError.
    EXPECT_EQ(missing.failure, AuditError{}.description());
    EXPECT_TRUE(missing.records.isEmpty());

    useScript(R"(printf '{"t":"note","text":"a"}\n')");
    // FakeTools makes the shell missing for as long as this object lives, which covers the second
    // run.
    FakeTools tools;
    tools.missing(Tool::Bash);
    const Outcome noShell = run();
    EXPECT_TRUE(noShell.failure);
    EXPECT_FALSE(noShell.failure.value_or(QString()).isEmpty());
    // A start failure is reported only through failed, never followed by finished.
    EXPECT_FALSE(noShell.finished);
}

TEST_F(AuditRunnerTest, NothingArrivesAfterCancel)
{
    useScript(R"(printf '{"t":"note","text":"a"}\n')");
    const std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
    int signals = 0;
    QObject::connect(stream.get(), &AuditStream::records, [&] { ++signals; });
    QObject::connect(stream.get(), &AuditStream::finished, [&] { ++signals; });
    QObject::connect(stream.get(), &AuditStream::failed, [&] { ++signals; });
    // Cancelling before the event loop has run must also suppress anything already queued;
    // processEvents would deliver it if it were.
    stream->cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(signals, 0);
}

TEST_F(AuditRunnerTest, ConsumerMayCancelOrDropTheStreamFromItsOwnSlots)
{
    // The second record comes only if the cancel did not stop the script.
    useScript(R"(printf '{"t":"note","text":"a"}\n'; sleep 30; printf '{"t":"note","text":"b"}\n')");
    std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
    QList<ReportLine> seen;
    QEventLoop loop;
    // The slot cancels the stream that is emitting it; a zero-delay timer quits the loop only
    // after the slot has returned.
    QObject::connect(stream.get(), &AuditStream::records, [&](const QList<ReportLine> &records) {
        seen += records;
        stream->cancel();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    // Seeing only a proves the cancel stopped the script during its 30-second sleep.
    EXPECT_EQ(texts(seen), QStringList{QStringLiteral("note:a")});

    useScript(R"(printf '{"t":"note","text":"a"}\n')");
    stream = AuditRunner::lines({});
    // Destroying the stream from inside its own finished slot must not crash; the same loop object
    // is run a second time here.
    QObject::connect(stream.get(), &AuditStream::finished, [&] {
        stream.reset();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    EXPECT_FALSE(stream);
}

// A batch handed out is the consumer's to keep: later reads never change it, and a consumer that
// waits inside its slot, while more output arrives, still sees every record once and in order.
// The rounds are larger than any batch is kept for.
TEST_F(AuditRunnerTest, BatchesHandedOutStayAsTheyWere)
{
    // Three rounds of 6000 records, texts 1-0 to 3-5999, with 0.1 s pauses so the output arrives
    // in several reads.
    useScript(R"(for n in 1 2 3; do seq -f "$n-%g" 0 5999 | sed 's/.*/{"t":"note","text":"&"}/'; sleep 0.1; done)");
    const std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
    QList<QList<ReportLine>> batches;
    // On the first batch the slot runs a nested 300 ms loop while the script keeps writing; each
    // batch is copied as received, so any later change to a batch would show up in kept.
    const Outcome outcome = run(*stream, [&batches](const QList<ReportLine> &records) {
        batches << records;
        if (batches.size() == 1) {
            QEventLoop inner;
            QTimer::singleShot(300, &inner, &QEventLoop::quit);
            inner.exec();
        }
    });
    ASSERT_TRUE(outcome.finished);
    QStringList expected;
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 6000; ++i)
            expected << QStringLiteral("note:%1-%2").arg(round).arg(i);
    }
    EXPECT_EQ(texts(outcome.records), expected);
    QStringList kept;
    for (const QList<ReportLine> &batch : batches)
        kept += texts(batch);
    EXPECT_EQ(kept, expected);
    // More than two batches shows that the output really was split, so the check on kept batches
    // means something.
    EXPECT_GT(batches.size(), 2);
}

// Feeds the chunks to a LineSplitter, checks after every feed that no more than limit bytes are
// held, and lets finish hand out a last line without a break.
QList<QByteArray> splitLines(const QList<QByteArray> &chunks, qsizetype limit = LineSplitter::defaultLimit)
{
    QList<QByteArray> lines;
    LineSplitter splitter(limit);
    const auto keep = [&lines](QByteArrayView line) { lines << line.toByteArray(); };
    for (const QByteArray &chunk : chunks) {
        splitter.feed(chunk, keep);
        EXPECT_LE(splitter.pending(), limit);
    }
    splitter.finish(keep);
    return lines;
}

// "a\n\rb" and "a\r\rb" give an empty line, because LF then CR are two breaks, while CR LF is one
// break, so "a\r\n\r\nb" has just one empty line. Each case is also split at every offset and fed
// byte by byte, so a CR that ends a chunk must still pair with the LF that starts the next.
TEST(LineSplitter, BreaksAtLfCrAndCrLfWhereverTheReadsEnd)
{
    struct Case { QByteArray output; QList<QByteArray> lines; };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\nlast", {"", "last"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(splitLines({c.output}), c.lines) << c.output.toStdString();
        for (qsizetype at = 0; at <= c.output.size(); ++at)
            EXPECT_EQ(splitLines({c.output.left(at), c.output.mid(at)}), c.lines) << c.output.toStdString() << " at " << at;
        QList<QByteArray> bytes;
        for (const char byte : c.output)
            bytes << QByteArray(1, byte);
        EXPECT_EQ(splitLines(bytes), c.lines) << c.output.toStdString();
    }
}

// With a limit of 4, "abcd" is kept and "abcde" dropped; overlong lines are dropped whatever break
// ends them, and so is an unfinished overlong line at the end, while the lines after them are
// still read.
TEST(LineSplitter, ALineOverTheLimitIsNeverHeldAndReadingGoesOn)
{
    struct Case { QByteArray output; QList<QByteArray> lines; };
    const Case cases[] = {
        {"abcd\nabcde\nxy\n", {"abcd", "xy"}},
        {"a\nlonglonglong\r\nb", {"a", "b"}},
        {"toolongline\rok\n", {"ok"}},
        {"ok\nneverending-neverending", {"ok"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(splitLines({c.output}, 4), c.lines) << c.output.toStdString();
        for (qsizetype at = 0; at <= c.output.size(); ++at)
            EXPECT_EQ(splitLines({c.output.left(at), c.output.mid(at)}, 4), c.lines) << c.output.toStdString() << " at " << at;
        QList<QByteArray> bytes;
        for (const char byte : c.output)
            bytes << QByteArray(1, byte);
        EXPECT_EQ(splitLines(bytes, 4), c.lines) << c.output.toStdString();
    }
}

// The script and everything it started, recorded by the script itself: one pid per line.
QList<pid_t> pids(const QString &path)
{
    // A missing file gives an empty list; blank lines are skipped, and the first pid written is
    // the script's own $$.
    QFile file(path);
    QList<pid_t> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            out << static_cast<pid_t>(line.trimmed().toLong());
    }
    return out;
}

bool gone(pid_t pid)
{
    // Signal 0 sends nothing and only checks whether the pid exists; ESRCH means no such process.
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

TEST_F(AuditRunnerTest, StopEndsTheScriptAndEverythingItStartedWithoutZombies)
{
    // tidiesUp marks the one case whose TERM handler must be allowed to run to its end.
    struct Case { const char *name; const char *body; bool destroy; bool tidiesUp = false; };
    const Case cases[] = {
        {"a child in the background", "sleep 300 & echo $! >> \"$PIDS\"", false},
        {"a child that ignores SIGTERM, as the script does",
         "trap '' TERM; sleep 300 & echo $! >> \"$PIDS\"", false},
        {"a grandchild in a subshell", "( sleep 300 & echo $! >> \"$PIDS\"; wait ) & echo $! >> \"$PIDS\"", false},
        {"the stream destroyed while running", "sleep 300 & echo $! >> \"$PIDS\"", true},
        // The script's own handler removes its private copies; it takes its time and is not cut off.
        {"a TERM handler that takes half a second",
         "trap 'sleep 0.5; echo tidied > \"$PIDS.tidied\"; exit 0' TERM; sleep 300 & echo $! >> \"$PIDS\"", false, true},
    };
    for (const Case &c : cases) {
        // The case's address makes the pid file name different for each case.
        const QString pidFile = m_dir.filePath(QStringLiteral("pids-%1").arg(QString::number(qintptr(&c))));
        // The script writes its pid, runs the body, waits until at least two pids are written,
        // then prints one record and waits, so the first records signal means every pid is on
        // file.
        useScript(QByteArray("PIDS='") + pidFile.toUtf8() + "'\necho $$ >> \"$PIDS\"\n" + c.body +
                  "\nwhile [ $(wc -l < \"$PIDS\") -lt 2 ]; do sleep 0.01; done\n"
                  "printf '{\"t\":\"section\",\"title\":\"S\"}\\n'\nwait\n");
        std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
        int afterStop = 0;
        QEventLoop loop;
        // Records stop the loop; finished at this point means the script ended by itself, which
        // fails the case.
        QObject::connect(stream.get(), &AuditStream::records, &loop, &QEventLoop::quit);
        QObject::connect(stream.get(), &AuditStream::finished, &loop, [&] { ADD_FAILURE() << c.name; loop.quit(); });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();

        const QList<pid_t> started = pids(pidFile);
        ASSERT_GE(started.size(), 2) << c.name;
        // The script's own pid is also used as the process group id in kill(-group, 0) below.
        const pid_t group = started.first();
        ASSERT_FALSE(gone(group)) << c.name;
        for (const pid_t pid : started)
            ASSERT_FALSE(gone(pid)) << c.name;

        QObject::connect(stream.get(), &AuditStream::records, [&] { ++afterStop; });
        QObject::connect(stream.get(), &AuditStream::finished, [&] { ++afterStop; });
        QObject::connect(stream.get(), &AuditStream::failed, [&] { ++afterStop; });
        // Destroying the stream must end the script just as cancel does.
        if (c.destroy)
            stream.reset();
        else
            stream->cancel();

        // The window does not wait on the group: a handler still at work has not finished yet.
        const QString tidied = pidFile + QStringLiteral(".tidied");
        // The handler sleeps 0.5 s first, so its file cannot exist yet: stopping returns without
        // waiting for the group.
        EXPECT_FALSE(QFile::exists(tidied)) << c.name;

        // Soon nothing is left, not even a zombie: the group is empty and every pid is free.
        EXPECT_TRUE(waitFor([&] { return ::kill(-group, 0) == -1 && errno == ESRCH; }))
            << c.name;
        for (const pid_t pid : started)
            EXPECT_TRUE(waitFor([pid] { return gone(pid); })) << c.name << " pid " << pid;
        // Only the slow-handler case writes the tidied file, which shows that its handler finished
        // instead of being cut off.
        EXPECT_EQ(QFile::exists(tidied), c.tidiesUp) << c.name;
        EXPECT_EQ(afterStop, 0) << c.name;
    }
}

// With bin as level 0 and each parent one level higher, a script at levels 0 to 5 is found and one
// at level 6 is not; each script is removed before the next level is tried.
TEST(AuditRunnerLookup, FindsTheScriptByTheExecutableUpToFiveFoldersAbove)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // root/f6/f5/f4/f3/f2/f1/bin/vellumark: "bin" is level 0.
    const QString bin = root + QStringLiteral("/f6/f5/f4/f3/f2/f1/bin");
    const QString exe = bin + QStringLiteral("/vellumark");
    writeFile(exe, "binary");
    for (int level = 0; level <= 6; ++level) {
        QString folder = bin;
        for (int up = 0; up < level; ++up)
            folder = QFileInfo(folder).absolutePath();
        const QString script = folder + QStringLiteral("/mac-cairn-watch.sh");
        writeFile(script, "script");
        const std::optional<QString> found = AuditRunner::locateScript(std::nullopt, exe);
        if (level <= 5)
            EXPECT_EQ(found, script) << "level " << level;
        else
            EXPECT_FALSE(found) << "level " << level;
        QFile::remove(script);
    }

    const QString bundled = root + QStringLiteral("/Resources/mac-cairn-watch.sh");
    writeFile(bin + QStringLiteral("/mac-cairn-watch.sh"), "script");
    // A bundled path is returned as given, ahead of the script beside the executable, even though
    // this test never writes a file there.
    EXPECT_EQ(AuditRunner::locateScript(bundled, exe), bundled);
    // An empty executable path finds nothing.
    EXPECT_FALSE(AuditRunner::locateScript(std::nullopt, QString()));
}

TEST(AuditRunnerLookup, LooksAroundTheRealExecutableNotTheLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real/bin/vellumark"));
    const QString link = dir.filePath(QStringLiteral("link/vellumark"));
    writeFile(real, "binary");
    QDir().mkpath(dir.filePath(QStringLiteral("link")));
    // The link lives in a different folder from the real executable, so the two lookups below tell
    // them apart.
    ASSERT_TRUE(QFile::link(real, link));

    writeFile(dir.filePath(QStringLiteral("link/mac-cairn-watch.sh")), "beside the link");
    EXPECT_FALSE(AuditRunner::locateScript(std::nullopt, link));

    const QString besideReal = dir.filePath(QStringLiteral("real/mac-cairn-watch.sh"));
    writeFile(besideReal, "above the real folder");
    // A script in the parent of real/bin is found through the link and reported as a canonical
    // path.
    EXPECT_EQ(AuditRunner::locateScript(std::nullopt, link), QFileInfo(besideReal).canonicalFilePath());
}

} // namespace
