#pragma once

#include "WaitFor.h"
#include "app/MainWindow.h"
#include "audit/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A main window over a real model whose audit script is written by the test. "$WORK" in a script
// is a private folder; `release(name)` creates a file there that a script may wait for.
class WindowFixture : public testing::Test
{
protected:
    WindowFixture()
        : defaults(std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)),
          model(defaults)
    {
    }
    ~WindowFixture() override { AuditRunner::setScriptOverride({}); }

    void script(const QString &body)
    {
        const QString path = work.filePath(QStringLiteral("mac-cairn-watch.sh"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("WORK='%1'\n").arg(work.path()).toUtf8() + body.toUtf8());
        file.close();
        AuditRunner::setScriptOverride(path);
    }
    // A script line that waits until the test releases `name`.
    static QString waitLine(const QString &name)
    {
        return QStringLiteral("while [ ! -e \"$WORK/%1\" ]; do sleep 0.02; done\n").arg(name);
    }
    void release(const QString &name)
    {
        QFile file(work.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Runs an audit to its end.
    void audit()
    {
        model.start();
        ASSERT_TRUE(model.runTask());
        ASSERT_TRUE(waitFor([this] { return model.runTask()->isFinished() && !model.isRunning(); },
                            std::chrono::seconds(60)));
        // The views' coalesced refresh has run once the event loop turns again.
        QCoreApplication::processEvents();
    }

    TempHome home;
    QTemporaryDir work;
    Defaults defaults;
    AuditModel model;
};
