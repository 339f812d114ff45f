// brelo_mcp: the Model Context Protocol server that lets AI agents drive the Brelo editor.
#include "editor_link.h"
#include "message_loop.h"
#include "platform.h"

#include <iostream>

int main()
{
    brelo::mcp::platform::prepareProcess();
    std::ios::sync_with_stdio(false);
    brelo::mcp::EditorLink editor;
    brelo::mcp::runMessageLoop(std::cin, std::cout, editor);
    std::cout.flush();
    return 0;
}
