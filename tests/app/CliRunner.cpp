#include "tests/app/CliRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sched.h>
#include <sys/wait.h>

extern char** environ;

namespace tavrin {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// With TAVRIN_RECORD_LOG naming a folder, every output of JSON records (the first byte
// '{': no text record starts so) is kept there, one file a run, for the check of the records
// against their schema (tests/app/check_records.py).
void KeepRecords(const std::string& out) {
    static int runs = 0;
    const char* folder = std::getenv("TAVRIN_RECORD_LOG");
    if (folder == nullptr || *folder == '\0' || out.empty() || out[0] != '{') return;
    const std::string name = "records-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".jsonl";
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << out;
}

}  // namespace

const char* CliPath() {
    const char* other = std::getenv("TAVRIN_CLI");
    return other != nullptr && *other != '\0' ? other : TAVRIN_CLI_PATH;
}

namespace {

// The program's own argv: the emulator first when TAVRIN_CLI_EMULATOR names one (Wine's
// runner for a Windows build of the program), then the program and args.
std::vector<std::string> CliCommand(const std::vector<std::string>& args) {
    std::vector<std::string> command;
    const char* emulator = std::getenv("TAVRIN_CLI_EMULATOR");
    if (emulator != nullptr && *emulator != '\0') command.push_back(emulator);
    command.push_back(CliPath());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& input) {
    return RunCliWith(args, input, CliStreams{}).run;
}

namespace {

// argv of the program with args; under an address-space limit the shell sets it and then
// becomes the program.
std::vector<std::string> ProgramArgv(const std::vector<std::string>& args, long addressSpaceKiB,
                                     long fileSizeBlocks = 0) {
    std::vector<std::string> argv;
    std::string limits;
    if (addressSpaceKiB > 0) limits += "ulimit -v " + std::to_string(addressSpaceKiB) + " && ";
    if (fileSizeBlocks > 0) limits += "ulimit -f " + std::to_string(fileSizeBlocks) + " && ";  // dash: 512-byte blocks
    if (!limits.empty()) argv = {"/bin/sh", "-c", limits + "exec \"$0\" \"$@\""};
    const std::vector<std::string> command = CliCommand(args);
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

// Spawns argv[0] with the file actions; the exit status, or -1 when it did not exit normally.
int SpawnAndWait(const std::vector<std::string>& argv, const posix_spawn_file_actions_t& actions) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

CliStreamRun RunCliWith(const std::vector<std::string>& args, const std::string& input, const CliStreams& streams) {
    // Inherited by the program: a pipe nobody reads gives it EPIPE instead of ending it.
    signal(SIGPIPE, SIG_IGN);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavrin-cli-XXXXXX";
    CliStreamRun result;
    if (mkdtemp(pattern.data()) == nullptr) return result;
    const std::filesystem::path folder = pattern;
    const std::string inPath = (folder / "in").string();
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program shares this descriptor's file position, so the test sees how far it read.
    const int inFd = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    switch (streams.input) {
        case CliInput::CLI_INPUT_FILE: posix_spawn_file_actions_adddup2(&actions, inFd, 0); break;
        case CliInput::CLI_INPUT_CLOSED: posix_spawn_file_actions_addclose(&actions, 0); break;
        case CliInput::CLI_INPUT_DIRECTORY:
            posix_spawn_file_actions_addopen(&actions, 0, folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
            break;
    }
    int unread[2] = {-1, -1};
    switch (streams.output) {
        case CliOutput::CLI_OUTPUT_FILE:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case CliOutput::CLI_OUTPUT_FULL: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
        case CliOutput::CLI_OUTPUT_CLOSED_PIPE:
            if (pipe2(unread, O_CLOEXEC) == 0) {
                close(unread[0]);
                posix_spawn_file_actions_adddup2(&actions, unread[1], 1);
            }
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    result.run.exitCode = SpawnAndWait(ProgramArgv(args, streams.addressSpaceKiB, streams.fileSizeBlocks), actions);
    posix_spawn_file_actions_destroy(&actions);
    if (unread[1] >= 0) close(unread[1]);
    if (inFd >= 0) {
        result.inputRead = lseek(inFd, 0, SEEK_CUR);
        close(inFd);
    }
    result.run.out = ReadWhole(outPath);
    result.run.err = ReadWhole(errPath);
    std::filesystem::remove_all(folder);
    KeepRecords(result.run.out);
    return result;
}

int RunCliOnEndlessInput(const std::vector<std::string>& args, const std::string& line, size_t limitBytes,
                         std::string& err) {
    signal(SIGPIPE, SIG_IGN);
    int feed[2];
    if (pipe2(feed, O_CLOEXEC) != 0) return -1;
    const std::string errPath = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                                "/tavrin-cli-err-" + std::to_string(getpid());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<std::string> argv = ProgramArgv(args, 0);
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(feed[0]);
    // Write until the program has gone (EPIPE) or the limit is reached; a program that stops
    // reading without ending would time out here.
    bool gone = false;
    for (size_t written = 0; started && !gone && written < limitBytes;) {
        pollfd ready{feed[1], POLLOUT, 0};
        if (poll(&ready, 1, 20000) <= 0) break;
        const ssize_t count = write(feed[1], line.data(), line.size());
        if (count < 0) gone = errno == EPIPE;
        if (count > 0) written += static_cast<size_t>(count);
    }
    close(feed[1]);
    if (!started) return -1;
    if (!gone) kill(pid, SIGKILL);
    int status = 0;
    const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    err = ReadWhole(errPath);
    std::filesystem::remove(errPath);
    return gone && exited ? WEXITSTATUS(status) : -1;
}

CCliSession::CCliSession(const std::vector<std::string>& args, bool nonBlockingInput) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) return;
    // The flag belongs to the pipe's open file, which the program shares.
    if (nonBlockingInput) fcntl(toChild[0], F_SETFL, fcntl(toChild[0], F_GETFL) | O_NONBLOCK);
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    if (toChild[0] != 0) posix_spawn_file_actions_addclose(&actions, toChild[0]);
    const std::vector<std::string> command = CliCommand(args);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid = child;
    posix_spawn_file_actions_destroy(&actions);
    inputKeptFd = toChild[0];
    close(fromChild[1]);
    inputFd = toChild[1];
    outputFd = fromChild[0];
    // A program that died must not take the test down with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
}

CCliSession::~CCliSession() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        Finish();
    }
    if (outputFd >= 0) close(outputFd);
    if (inputKeptFd >= 0) close(inputKeptFd);
}

std::string CCliSession::ReadSlowlyToEnd() {
    for (;;) {
        char block[512];
        const ssize_t count = read(outputFd, block, sizeof block);
        if (count == 0 || (count < 0 && errno != EINTR)) break;
        if (count > 0) output.append(block, static_cast<size_t>(count));
        sched_yield();
    }
    return output;
}

void CCliSession::Signal(int signal) {
    if (pid > 0) kill(pid, signal);
}

std::string CCliSession::UnreadInput() {
    std::string unread;
    if (inputKeptFd < 0 || pid > 0) return unread;
    fcntl(inputKeptFd, F_SETFL, fcntl(inputKeptFd, F_GETFL) | O_NONBLOCK);
    char block[4096];
    for (ssize_t count; (count = read(inputKeptFd, block, sizeof block)) > 0;) {
        unread.append(block, static_cast<size_t>(count));
    }
    return unread;
}

void CCliSession::Write(const std::string& text) {
    size_t done = 0;
    while (inputFd >= 0 && done < text.size()) {
        const ssize_t count = write(inputFd, text.data() + done, text.size() - done);
        if (count <= 0) return;
        done += static_cast<size_t>(count);
    }
}

std::string CCliSession::ReadAtLeast(size_t bytes, int timeoutMs) {
    const int stepMs = 50;
    for (int waited = 0; output.size() < bytes && waited < timeoutMs; waited += stepMs) {
        pollfd ready{outputFd, POLLIN, 0};
        if (poll(&ready, 1, stepMs) <= 0) continue;
        char block[4096];
        const ssize_t count = read(outputFd, block, sizeof block);
        if (count <= 0) break;
        output.append(block, static_cast<size_t>(count));
    }
    return output;
}

int CCliSession::Finish() {
    if (inputFd >= 0) close(inputFd);
    inputFd = -1;
    if (pid <= 0) return -1;
    int status = 0;
    const bool ended = waitpid(pid, &status, 0) == pid;
    pid = -1;
    endSignal = ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavrin
