#pragma once

#include "RunBenchmarks.h"

#include <QApplication>

// The whole main() of a benchmark of views: an offscreen application unless a platform is named.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
