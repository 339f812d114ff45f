#pragma once

#include <QByteArray>

#include <functional>
#include <string>

namespace brelo::host {

// The whole file. Blocking. Throws Error with the system's description.
QByteArray readFile(const std::string& path);

// Writes through a temporary file in the target's folder, renamed over the target
// once complete, so a failed write never truncates or destroys the existing file.
// `fill` writes the content into the temporary path. Blocking. Throws Error.
void writeFileAtomically(const std::string& path, const std::function<void(const std::string& tempPath)>& fill);

// writeFileAtomically with the given bytes.
void writeFile(const std::string& path, const QByteArray& bytes);

} // namespace brelo::host
