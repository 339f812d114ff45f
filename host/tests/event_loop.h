#pragma once

#include <QCoreApplication>

namespace brelo::host::testing {

// Results and bridge requests reach their receivers through the Qt event loop, so
// the tests need the one application object.
inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

} // namespace brelo::host::testing
