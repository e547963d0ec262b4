// Builds or removes the Mac-like home the tests of one run copy: "build <folder>", "remove <folder>".
#include "fixtures/MacHome.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 || (arguments.at(1) != u"build" && arguments.at(1) != u"remove")) {
        std::fputs("usage: machome_template build|remove <folder>\n", stderr);
        return 2;
    }
    try {
        if (arguments.at(1) == u"build")
            MacHome::buildTemplate(arguments.at(2));
        else
            MacHome::removeTemplate(arguments.at(2));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
