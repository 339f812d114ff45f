#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace brelo::host {

// The file through which brelo_mcp finds the running editor: ".brelo/brelo-win-ipc.json"
// in the home folder (USERPROFILE, else HOME); nothing when neither is set.
std::optional<std::filesystem::path> discoveryFilePath();

// Announces this editor: {"pid","port","token"}, readable by its owner only (folder 0700,
// file 0600), written through a temporary file and a rename so that a reader never
// sees half a file. Overwrites an earlier editor's file. False when it could not.
bool writeDiscoveryFile(std::uint16_t port, const std::string& token);

// Deletes the file at exit, if it still announces this editor (`token`): a newer
// editor's file must survive an older editor's exit.
void removeDiscoveryFile(const std::string& token);

} // namespace brelo::host
