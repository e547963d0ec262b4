#pragma once

#include "fixtures/TempHome.h"

#include <QProcess>
#include <QProcessEnvironment>

// Starts the program itself, as a user would, on the offscreen platform and with `home` as its home.
inline void startVellumark(QProcess &process, const TempHome &home, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.root());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELLUMARK_BINARY_DIR "/bin/vellumark"), arguments);
}
