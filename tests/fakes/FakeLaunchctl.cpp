/*
 * Builds a fake launchctl from a FakeLaunchd description. It writes a disabled-services listing
 * into the tools folder and a script that prints that listing for print-disabled, exits by whether
 * the agent is known for print, and optionally fails bootstrap. disabledEntry formats one entry of
 * that listing.
 */
#include "fakes/FakeLaunchctl.h"

#include "fakes/FakeTools.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

void fakeLaunchctl(FakeTools &tools, const FakeLaunchd &launchd)
{
    const QString listing = QDir(tools.folder()).filePath(QStringLiteral("print-disabled.txt"));
    QFile file(listing);
    // A failure to write throws, since the function has no error return.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the fake listing");
    file.write((QStringLiteral("disabled services = {\n") + launchd.disabled + QStringLiteral("}\n")).toUtf8());
    file.close();

    QString body = QStringLiteral("case \"$1\" in\nprint-disabled)\n");
    // A hanging listing execs a very long sleep, so print-disabled never finishes within a test.
    body += launchd.listingHangs ? QStringLiteral("  exec sleep 100000 ;;\n")
                                 : QStringLiteral("  exec cat '%1' ;;\n").arg(listing);
    // print exits 0 for a known agent and 113 otherwise.
    body += QStringLiteral("print)\n  exit %1 ;;\n").arg(launchd.knowsAgent ? 0 : 113);
    if (launchd.refusesBootstrap)
        body += QStringLiteral("bootstrap)\n  echo 'Bootstrap failed: 5: Input/output error' >&2\n  exit 5 ;;\n");
    // Any other subcommand, and bootstrap when not refused, exits 0.
    body += QStringLiteral("esac\nexit 0");
    tools.fakeScript(Tool::Launchctl, body);
}

// One listing entry: a tab, the quoted label, "=>", the state and a newline, ready to place
// between the braces written above.
QString disabledEntry(const QString &label, const QString &state)
{
    return QStringLiteral("\t\"%1\" => %2\n").arg(label, state);
}
