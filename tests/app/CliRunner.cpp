#include "tests/app/CliRunner.h"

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
#include <sys/wait.h>

extern char** environ;

namespace tavrin {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

const char* CliPath() { return TAVRIN_CLI_PATH; }

CliRun RunCli(const std::vector<std::string>& args, const std::string& input) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavrin-cli-XXXXXX";
    CliRun run;
    if (mkdtemp(pattern.data()) == nullptr) return run;
    const std::filesystem::path folder = pattern;
    const std::string inPath = (folder / "in").string();
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CliPath()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, CliPath(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadWhole(outPath);
    run.err = ReadWhole(errPath);
    std::filesystem::remove_all(folder);
    return run;
}

CCliSession::CCliSession(const std::vector<std::string>& args) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) return;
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
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CliPath()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, CliPath(), &actions, nullptr, argv.data(), environ) == 0) pid = child;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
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
    const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    pid = -1;
    return exited ? WEXITSTATUS(status) : -1;
}

}  // namespace tavrin
