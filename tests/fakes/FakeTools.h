#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/ToolPaths.h"

// What "lsregister -dump" prints for bundles with these identifiers: a header, then one record
// each, in the layout of recent systems and, every other one, of older ones (tab-indented, the
// record's number on its "bundle id:" line).
QString registryDump(const QStringList &ids);

// Fake system tools: small shell scripts in a private folder that record each call's arguments
// (one line per argument, each after a ">", a blank line after each call) and print canned output. While the object
// lives, the tool-path table points the faked tools at them.
class FakeTools
{
public:
    FakeTools();
    ~FakeTools();
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    // A fake that prints `out` on standard output, `err` on standard error and exits with `status`.
    void fake(Tool tool, const QString &out = {}, int status = 0, const QString &err = {});
    // A fake whose body is the given shell script (run by /bin/sh; "$LOG" is the call log).
    void fakeScript(Tool tool, const QString &body);
    // Points the tool at a path where nothing exists.
    void missing(Tool tool);

    // Every call of the tool so far, each as its argument list.
    QList<QStringList> calls(Tool tool) const;
    QString folder() const { return m_dir.path(); }

private:
    QString logPath(Tool tool) const;
    QTemporaryDir m_dir;
};
