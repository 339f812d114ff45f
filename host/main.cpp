// Brelo, the editor program. Until the window lands every run is headless: the
// controller, the renderer and the agent bridge, driven by agents through brelo_mcp.
#include "quit_on_signal.h"

#include "editor/agent_link.h"
#include "editor/editor_controller.h"
#include "host/mcp_bridge.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i) headless = headless || std::strcmp(argv[i], "--headless") == 0;
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!headless)
        std::cerr << (display ? "Brelo: this build has no editor window yet; running headless for agents\n"
                              : "Brelo: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless for agents\n");

    brelo::host::quitOnSignal();
    QCoreApplication app(argc, argv);
    brelo::EditorController controller;
    if (controller.error()) std::cerr << "Brelo: " << *controller.error() << "\n";
    brelo::host::McpBridge bridge;
    if (!bridge.start()) return EXIT_FAILURE;
    const brelo::AgentLink link(controller, bridge);
    return app.exec();
}
