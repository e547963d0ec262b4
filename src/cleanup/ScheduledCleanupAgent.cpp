#include "cleanup/ScheduledCleanup.h"

#include "cleanup/CleanupError.h"
#include "platform/ProcessRunner.h"
#include "platform/PropertyList.h"
#include "platform/ToolPaths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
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

// Whether launchd keeps the label among the session's disabled services, where the Login Items
// switch puts an agent the user has not approved or has switched off. A listing cut short, or
// none at all, tells nothing.
bool isDisabled(const QString &label)
{
    const ProcessResult result = launchctl(ToolUse::LaunchctlRead, {QStringLiteral("print-disabled"), userDomain()});
    if (!result.ran() || result.status != 0)
        return false;
    // One line a label:  "com.example.agent" => disabled  ("=> true" on older systems).
    static const QRegularExpression entry(QStringLiteral("^\\s*\"([^\"]*)\"\\s*=>\\s*(\\S+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : entry.globalMatch(result.out)) {
        if (match.captured(1) == label)
            return match.captured(2) == QLatin1String("disabled") || match.captured(2) == QLatin1String("true");
    }
    return false;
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
    // launchd refuses to load a disabled agent, yet it stays registered and waits for the user's
    // approval in Login Items; the refusal's own status has other causes too, so it is not asked.
    if (isDisabled(label))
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

AgentStatus agentStatus()
{
    const QString label = QString::fromUtf16(kAgent);
    // An agent whose program was moved or deleted starts nothing: the schedule is off until it is
    // turned on again from where the program is now.
    const std::optional<QString> path = agentProgram(label);
    const QFileInfo program(path.value_or(QString()));
    if (!program.isAbsolute() || !program.isFile())
        return AgentStatus::NotRegistered;
    // launchd may still know a job the user has switched off; the switch is what counts.
    if (isDisabled(label))
        return AgentStatus::RequiresApproval;
    const ProcessResult result = launchctl(ToolUse::LaunchctlRead, {QStringLiteral("print"), service(label)});
    return result.started && !result.crashed && result.status == 0 ? AgentStatus::Enabled : AgentStatus::NotRegistered;
}

void openLoginItems()
{
    // "Login Items & Extensions" on later systems, at the same address.
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension")));
}

} // namespace ScheduledCleanup
