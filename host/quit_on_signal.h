#pragma once

namespace brelo::host {

// Makes SIGINT and SIGTERM quit the Qt event loop cleanly (so destructors run and
// the discovery file is removed) instead of killing the process. Call from main()
// before any other thread starts: the signals are blocked in every thread and taken
// by a dedicated one.
void quitOnSignal();

} // namespace brelo::host
