#include "platform/ProcessRunner.h"

#include <QProcess>

namespace ProcessRunner {

ProcessResult run(const QString &program, const QStringList &arguments, const Options &options)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (options.channels == Channels::Merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else if (options.discardErr)
        process.setStandardErrorFile(QProcess::nullDevice());
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (options.input) {
        process.write(*options.input);
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);

    result.out = QString::fromUtf8(process.readAllStandardOutput());
    if (options.channels == Channels::Separate && !options.discardErr)
        result.err = QString::fromUtf8(process.readAllStandardError());
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.status = result.crashed ? (process.exitCode() != 0 ? process.exitCode() : 1) : process.exitCode();
    return result;
}

QString failureText(const ProcessResult &result, const QString &fallback)
{
    const QString text = (result.started ? result.err : result.error).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace ProcessRunner
