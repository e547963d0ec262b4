#include "FakeTools.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

FakeTools::FakeTools() = default;

FakeTools::~FakeTools()
{
    ToolPaths::clearOverrides();
}

QString FakeTools::logPath(Tool tool) const
{
    return m_dir.filePath(QStringLiteral("%1.log").arg(static_cast<int>(tool)));
}

void FakeTools::fakeScript(Tool tool, const QString &body)
{
    const QString name = QFileInfo(ToolPaths::defaultPath(tool)).fileName();
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fake tool");
    QTextStream stream(&file);
    stream << "#!/bin/sh\nLOG=" << shellQuoted(logPath(tool)) << "\n"
           << "for a in \"$@\"; do printf '>%s\\n' \"$a\" >> \"$LOG\"; done\nprintf '\\n' >> \"$LOG\"\n"
           << body << "\n";
    stream.flush();
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ToolPaths::setOverride(tool, path);
}

void FakeTools::fake(Tool tool, const QString &out, int status, const QString &err)
{
    QString body;
    if (!out.isEmpty())
        body += QStringLiteral("printf '%s' %1\n").arg(shellQuoted(out));
    if (!err.isEmpty())
        body += QStringLiteral("printf '%s' %1 >&2\n").arg(shellQuoted(err));
    body += QStringLiteral("exit %1").arg(status);
    fakeScript(tool, body);
}

void FakeTools::missing(Tool tool)
{
    ToolPaths::setOverride(tool, m_dir.filePath(QStringLiteral("no-such-tool")));
}

QList<QStringList> FakeTools::calls(Tool tool) const
{
    QList<QStringList> result;
    QFile file(logPath(tool));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QStringList current;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            result.append(current);
            current.clear();
        } else {
            current.append(QString::fromUtf8(lines[i].mid(1)));
        }
    }
    return result;
}
