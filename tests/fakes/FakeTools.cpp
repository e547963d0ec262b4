/*
 * Writes each faked tool as a /bin/sh script in the object's temporary folder, points the
 * tool-path table at it, and later reads back what the script logged. fakeScript is the shared
 * writer: every script first appends each argument to a per-tool log, each after a ">", then adds
 * one empty line, and only then runs its body. fake builds that body from canned output, error
 * text and exit status. calls splits the log back into calls at the empty lines. The destructor
 * clears every override, so the table returns to the real tools once the object is gone.
 */
#include "FakeTools.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Wraps text in single quotes for sh and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'; nothing else is special inside single quotes.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// Even indices get the aligned layout and odd ones the tab-indented layout, whose "bundle id" is
// 1500 + i. The app name is the last dot-separated part of the id, so com.example.editor gives
// /Applications/editor.app. Every record ends with the same two claim lines, and one more rule
// closes the dump.
QString registryDump(const QStringList &ids)
{
    QString dump = u"Checking data integrity......done.\nStatus: Database is seeded.\nStatus: Preferences are loaded.\n"_s;
    const QString rule = QString(80, u'-') + u'\n';
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i);
        const QString name = id.section(u'.', -1);
        dump += rule;
        if (i % 2 == 0) {
            dump += u"path:                       /Applications/%1.app (0x%2)\n"
                    "name:                       %1\n"
                    "identifier:                 %3 (0x%4)\n"
                    "canonical id:               %5 (0x%6)\n"
                    "version:                    1.0 ({length = 32, bytes = 0x01000000 00000000 00000000 00000000 ... })\n"
                    "claimed schemes:            %1:\n"_s.arg(name, QString::number(0x1a00 + i, 16), id,
                                                            QString::number(0x8c00 + 2 * i, 16), id.toLower(),
                                                            QString::number(0x8c01 + 2 * i, 16));
        } else {
            dump += u"bundle\tid:            %1\n\tpath:          /Applications/%2.app\n\tname:          %2\n"
                    "\tidentifier:    %3 (0x8000%4)\n\tcanonical id:  %5 (0x8000%6)\n"_s.arg(
                        QString::number(1500 + i), name, id, QString::number(0x46bc + i, 16), id.toLower(),
                        QString::number(0x4708 + i, 16));
        }
        dump += u"claim id:                   %1 document (0x59%2)\nbundle:                     %1 (0x1a%2)\n"_s.arg(
            name, QString::number(10 + i));
    }
    return dump + rule;
}

FakeTools::FakeTools() = default;

FakeTools::~FakeTools()
{
    ToolPaths::clearOverrides();
}

QString FakeTools::logPath(Tool tool) const
{
    // Each tool gets its own log, named after the enum's integer value, so two faked tools never
    // share a log.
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
    // The arguments are logged before the body runs, so a call is recorded even when the body
    // exits early or blocks.
    stream << "#!/bin/sh\nLOG=" << shellQuoted(logPath(tool)) << "\n"
           << "for a in \"$@\"; do printf '>%s\\n' \"$a\" >> \"$LOG\"; done\nprintf '\\n' >> \"$LOG\"\n"
           << body << "\n";
    stream.flush();
    file.close();
    // Owner-only read, write and execute; without the execute bit the override would point at a
    // file that cannot be run.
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
    // Nothing is ever created at this path, so running the tool fails because it is absent, not
    // because it misbehaves.
    ToolPaths::setOverride(tool, m_dir.filePath(QStringLiteral("no-such-tool")));
}

QList<QStringList> FakeTools::calls(Tool tool) const
{
    QList<QStringList> result;
    QFile file(logPath(tool));
    // With no log, the tool was never called, so the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QStringList current;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The log ends in a newline, so split leaves a trailing empty element, and stopping one short
    // skips it. Each empty line closes a call, so a call with no arguments gives an empty list:
    // ">a\n>b\n\n\n" gives [[a, b], []].
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            result.append(current);
            current.clear();
        } else {
            // mid(1) drops the ">" marker.
            current.append(QString::fromUtf8(lines[i].mid(1)));
        }
    }
    return result;
}
