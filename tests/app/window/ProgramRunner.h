// Runs a built program as a child process with an environment of the test's choosing, and
// collects what it wrote; a run that does not end in time is killed.
#pragma once

#include <string>
#include <vector>

namespace tavrin::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit by itself (a signal, the time limit)
    std::string out;
    std::string err;
};

struct ProgramEnvironment {
    std::vector<std::string> set;    // "NAME=VALUE", replacing an inherited NAME
    std::vector<std::string> unset;  // names left out of the inherited environment
};

// Runs `path` with `args` (standard input empty), at most timeoutMs milliseconds.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      const ProgramEnvironment& environment, int timeoutMs);

}  // namespace tavrin::test
