// The streams of tavrin-cli as the platform gives them. The line reader and the output read and
// write through these calls only; which kind of stream lies behind them (a descriptor, a
// handle, a pipe, a file or a console) is the platform file's business.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrin {

// An open stream: a file descriptor on POSIX systems, a HANDLE on Windows.
#if defined(_WIN32)
using NativeStream = void*;
constexpr NativeStream NO_STREAM = nullptr;
#else
using NativeStream = int;
constexpr NativeStream NO_STREAM = -1;
#endif

NativeStream StandardInput();
NativeStream StandardOutput();
NativeStream StandardError();

// Reads at most size (> 0) bytes of stream into data, waiting until some are there, also when
// the stream was left non-blocking. Answers the number read, 0 at the end of the input, or -1
// when reading failed, with error set to an errno value: EINTR when a stop request ended the
// read (on Windows it cancels a waiting read). On a Windows console the typed text arrives as
// UTF-8, and a line beginning with Ctrl+Z ends the input.
ptrdiff_t ReadStream(NativeStream stream, char* data, size_t size, int& error);

// Waits until stream has input (or its end, or a failure) or wake (not NO_STREAM; the stop's
// pipe on POSIX systems, its event on Windows) is raised; false when wake was. A failure of
// the wait itself is left to the read to report.
bool AwaitInputOrWake(NativeStream stream, NativeStream wake);

// Writes some of the size (> 0) bytes, waiting as ReadStream does. Answers the number written
// (at least 1) or -1 with error set to an errno value. The bytes are UTF-8 text cut between
// characters: a Windows console is given them as UTF-16.
ptrdiff_t WriteStream(NativeStream stream, const char* data, size_t size, int& error);

// Where in the file stream stands, when it is a regular file (bytes from the file's start);
// -1 for a pipe, a terminal, a device, and on Windows, where nothing cuts a file back.
long long FileOffset(NativeStream stream);
// Cuts the regular file stream back to offset bytes and goes there: a write that failed
// partway (a full disk, a file size limit) leaves no partial record behind.
void CutFileBack(NativeStream stream, long long offset);

// Lets a write past the file size limit (ulimit -f) fail with EFBIG, as a write to a full
// disk fails, instead of ending the program with SIGXFSZ; nothing on Windows.
void FailWritesPastTheFileSizeLimit();

// The program's arguments, its name first, in UTF-8: argv on POSIX systems; on Windows the
// UTF-16 command line, so that words outside the console's code page arrive whole.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tavrin
