#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelo::cli {

// Each command gets the arguments after its name, prints its result on stdout and
// returns the exit code; failures are thrown (Error: exit 1, UsageError: exit 2).
using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    std::string_view name;
    std::string_view summary;
    CommandFn run;
};

int runState(const std::vector<std::string>& args);
int runLooks(const std::vector<std::string>& args);
int runCube(const std::vector<std::string>& args);
int runInfo(const std::vector<std::string>& args);
int runAnalyze(const std::vector<std::string>& args);
int runExport(const std::vector<std::string>& args);
int runLut(const std::vector<std::string>& args);
int runPreview(const std::vector<std::string>& args);

const std::vector<Command>& commands();

} // namespace brelo::cli
