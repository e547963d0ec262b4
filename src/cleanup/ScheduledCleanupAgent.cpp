#include "cleanup/ScheduledCleanup.h"

#include "cleanup/CleanupError.h"
#include "platform/ProcessRunner.h"
#include "platform/PropertyList.h"
#include "platform/ToolPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <unistd.h>

namespace ScheduledCleanup {

namespace {

constexpr char16_t kAgent[] = u"com.pellowin.vellumark.cleanup";
// Agents of earlier versions: only ever removed.
constexpr const char16_t *kEarlierAgents[] = {u"com.pellowin.vellumark.cleanup-daily",
                                              u"com.pellowin.vellumark.cleanup-weekly"};
// launchd starts the program this often; the run itself decides whether it is due.
constexpr int kStartInterval = 3600;

QString userDomain()
{
    return QStringLiteral("gui/") + QString::number(getuid());
}

// The agent's service target in the user's login session.
QString service(const QString &label)
{
    return userDomain() + QLatin1Char('/') + label;
}

QString plistPath(const QString &label)
{
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents/") + label + QStringLiteral(".plist");
}

ProcessResult launchctl(ToolUse use, const QStringList &arguments)
{
    return ProcessRunner::run(ToolPaths::path(Tool::Launchctl), arguments, use);
}

QByteArray agentPlist(const QString &label, const QString &program)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("dict"));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("Label"));
    xml.writeTextElement(QStringLiteral("string"), label);
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("ProgramArguments"));
    xml.writeStartElement(QStringLiteral("array"));
    xml.writeTextElement(QStringLiteral("string"), program);
    xml.writeTextElement(QStringLiteral("string"), QStringLiteral("--scheduled-cleanup"));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("StartInterval"));
    xml.writeTextElement(QStringLiteral("integer"), QString::number(kStartInterval));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("RunAtLoad"));
    xml.writeEmptyElement(QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("ProcessType"));
    xml.writeTextElement(QStringLiteral("string"), QStringLiteral("Background"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The program launchd starts for the agent, as its property list names it.
std::optional<QString> agentProgram(const QString &label)
{
    const std::optional<QVariantMap> agent = PropertyList::readDictionary(plistPath(label));
    if (!agent)
        return std::nullopt;
    if (agent->contains(QStringLiteral("Program")))
        return agent->value(QStringLiteral("Program")).toString();
    const QVariantList arguments = agent->value(QStringLiteral("ProgramArguments")).toList();
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments.first().toString();
}

// Errors are ignored: an agent that was never registered is the usual case.
void unregister(const QString &label)
{
    launchctl(ToolUse::LaunchctlChange, {QStringLiteral("bootout"), service(label)});
    QFile::remove(plistPath(label));
}

void removeEarlierAgents()
{
    for (const char16_t *label : kEarlierAgents)
        unregister(QString::fromUtf16(label));
}

} // namespace

std::optional<QString> turnOn(Session session)
{
    if (session == Session::Demo)
        return std::nullopt;
    removeEarlierAgents();
    const QString label = QString::fromUtf16(kAgent);
    const QString path = plistPath(label);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(agentPlist(label, QCoreApplication::applicationFilePath()));
    if (!file.commit())
        return file.errorString();
    // A registration from an earlier turn-on may point at a program that has moved since.
    launchctl(ToolUse::LaunchctlChange, {QStringLiteral("bootout"), service(label)});
    const ProcessResult result = launchctl(ToolUse::LaunchctlChange, {QStringLiteral("bootstrap"), userDomain(), path});
    if (result.started && !result.crashed && result.status == 0)
        return std::nullopt;
    // Left on disk, the agent would still start at the next login, which nobody asked for.
    QFile::remove(path);
    return ProcessRunner::failureText(result, CleanupError{}.description());
}

void turnOff(Session session)
{
    if (session == Session::Demo)
        return;
    removeEarlierAgents();
    unregister(QString::fromUtf16(kAgent));
}

bool isTurnedOn()
{
    // An agent whose program was moved or deleted starts nothing: the schedule is off until it is
    // turned on again from where the program is now.
    const std::optional<QString> path = agentProgram(QString::fromUtf16(kAgent));
    const QFileInfo program(path.value_or(QString()));
    if (!program.isAbsolute() || !program.isFile())
        return false;
    const ProcessResult result =
        launchctl(ToolUse::LaunchctlRead, {QStringLiteral("print"), service(QString::fromUtf16(kAgent))});
    return result.started && !result.crashed && result.status == 0;
}

} // namespace ScheduledCleanup
