// Runs the built tavrin-cli as a child process for the command-line tests.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

struct CliRun {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with args, standard input read from a file holding input, and collects
// standard output and standard error. The files live in a temporary folder removed afterwards.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input);

// The program run with pipes, to watch its output while its input is still open.
class CCliSession {
public:
    explicit CCliSession(const std::vector<std::string>& args);
    ~CCliSession();
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    bool Started() const { return pid > 0; }
    void Write(const std::string& text);
    // All output read so far, once it holds at least bytes, or whatever came within timeoutMs.
    std::string ReadAtLeast(size_t bytes, int timeoutMs);
    // Closes the program's input and waits for it; its exit status, or -1.
    int Finish();

private:
    int pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    std::string output;
};

// The path of the built program.
const char* CliPath();

}  // namespace tavrin
