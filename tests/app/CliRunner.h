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
    // nonBlockingInput: the program's standard input is a pipe in non-blocking mode, as a
    // descriptor left so by another program would be.
    explicit CCliSession(const std::vector<std::string>& args, bool nonBlockingInput = false);
    ~CCliSession();
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    bool Started() const { return pid > 0; }
    void Write(const std::string& text);
    // All output read so far, once it holds at least bytes, or whatever came within timeoutMs.
    std::string ReadAtLeast(size_t bytes, int timeoutMs);
    // Reads the output to its end in small pieces, yielding the processor between them: a
    // slow reader, which keeps the program waiting on a full pipe. All output read so far.
    std::string ReadSlowlyToEnd();
    void Signal(int signal);
    // Closes the program's input and waits for it; its exit status, or -1.
    int Finish();
    // After Finish: the signal that ended the program, 0 when it exited.
    int EndSignal() const { return endSignal; }
    // After Finish: what the program left unread of its input.
    std::string UnreadInput();

private:
    int pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    int inputKeptFd = -1;  // the input's read end, kept to see what the program left in it
    int endSignal = 0;
    std::string output;
};

// The path of the program under test: TAVRIN_CLI when set, else the one built beside the tests.
// With TAVRIN_CLI_EMULATOR set too, every run starts the emulator with the program and its
// arguments (scripts/wine-run.sh and tavrin-cli.exe).
const char* CliPath();

// Standard input and output of a run that tests a failure of either.
enum class CliInput {
    CLI_INPUT_FILE,       // a file holding the input
    CLI_INPUT_CLOSED,     // no descriptor 0 at all
    CLI_INPUT_DIRECTORY,  // a directory, which cannot be read
};
enum class CliOutput {
    CLI_OUTPUT_FILE,         // a file, collected into out
    CLI_OUTPUT_FULL,         // /dev/full: every write fails with ENOSPC
    CLI_OUTPUT_CLOSED_PIPE,  // a pipe nobody reads, with SIGPIPE ignored: EPIPE
};

struct CliStreams {
    CliInput input = CliInput::CLI_INPUT_FILE;
    CliOutput output = CliOutput::CLI_OUTPUT_FILE;
    long addressSpaceKiB = 0;  // when above 0, the run's address space is limited so (ulimit -v)
    long fileSizeBlocks = 0;   // when above 0, the files it writes are limited to so many 512-byte blocks (ulimit -f)
};

struct CliStreamRun {
    CliRun run;
    long long inputRead = -1;  // bytes of a file input the program had read when it ended
};

CliStreamRun RunCliWith(const std::vector<std::string>& args, const std::string& input, const CliStreams& streams);

// Runs the program with standard output on /dev/full and an input that never ends (a pipe the
// test keeps writing the line to). Its exit status, or -1 when it had not ended after the test
// wrote limitBytes; err gets what it wrote on standard error.
int RunCliOnEndlessInput(const std::vector<std::string>& args, const std::string& line, size_t limitBytes,
                         std::string& err);

}  // namespace tavrin
