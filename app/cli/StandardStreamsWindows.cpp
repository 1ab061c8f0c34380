#include "app/cli/StandardStreams.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <windows.h>
#include <shellapi.h>

#include "base/Utf.h"

namespace tavrin {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

// UTF-16 units asked of the console a read; a typed line is far shorter.
constexpr size_t CONSOLE_READ_UNITS = 8192;
// UTF-8 bytes handed to the console a write, cut back to a character boundary.
constexpr size_t CONSOLE_WRITE_BYTES = 32 * 1024;
constexpr wchar_t CONSOLE_END_OF_INPUT = 0x1A;  // Ctrl+Z

HANDLE HandleOf(NativeStream stream) { return static_cast<HANDLE>(stream); }

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:  // the reading end is being closed
            return EPIPE;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_OPERATION_ABORTED:  // a stop request cancelled the read
            return EINTR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

// A typed line, as UTF-8. The console hands out UTF-16 units; a surrogate pair split by the
// end of a read is completed by one more unit.
ptrdiff_t ReadConsoleText(HANDLE console, char* data, size_t size, int& error) {
    const size_t units = std::min(CONSOLE_READ_UNITS, size / 3);  // at most 3 bytes a unit
    if (units < 2) {
        error = EINVAL;
        return -1;
    }
    std::u16string text(units, u'\0');
    DWORD count = 0;
    if (!ReadConsoleW(console, text.data(), static_cast<DWORD>(units - 1), &count, nullptr)) {
        error = ErrnoOf(GetLastError());
        return -1;
    }
    DWORD more = 0;
    if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF &&
        ReadConsoleW(console, text.data() + count, 1, &more, nullptr)) {
        count += more;
    }
    // Even an empty line comes as CR LF: no unit at all is a read that Ctrl+C ended.
    if (count == 0) {
        error = EINTR;
        return -1;
    }
    text.resize(count);
    if (text.front() == static_cast<char16_t>(CONSOLE_END_OF_INPUT)) return 0;
    const std::string bytes = Utf16ToUtf8(text);
    std::copy(bytes.begin(), bytes.end(), data);  // at most 3 bytes a unit, so it fits
    return static_cast<ptrdiff_t>(bytes.size());
}

// Writes a piece of the UTF-8 text, cut before a character that would be split, through the
// console's UTF-16 call, which shows every character whatever the console's code page.
ptrdiff_t WriteConsoleText(HANDLE console, const char* data, size_t size, int& error) {
    size_t take = std::min(size, CONSOLE_WRITE_BYTES);
    if (take < size) {
        size_t cut = take;
        // Back over continuation bytes to the first byte of the character at the cut.
        while (cut > 0 && (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80 && take - cut < 4) --cut;
        if (cut > 0) take = cut;
    }
    const std::u16string text = Utf8ToUtf16(std::string_view(data, take));
    for (size_t done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD units = static_cast<DWORD>(text.size() - done);
        if (!WriteConsoleW(console, text.data() + done, units, &written, nullptr) || written == 0) {
            error = ErrnoOf(GetLastError());
            return -1;
        }
        done += written;
    }
    return static_cast<ptrdiff_t>(take);
}

}  // namespace

NativeStream StandardInput() { return GetStdHandle(STD_INPUT_HANDLE); }
NativeStream StandardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }
NativeStream StandardError() { return GetStdHandle(STD_ERROR_HANDLE); }

ptrdiff_t ReadStream(NativeStream stream, char* data, size_t size, int& error) {
    const HANDLE handle = HandleOf(stream);
    if (IsConsole(handle)) return ReadConsoleText(handle, data, size, error);
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, MAXDWORD));
    if (ReadFile(handle, data, wanted, &count, nullptr)) return count;
    const DWORD code = GetLastError();
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;  // the writer is gone
    error = ErrnoOf(code);
    return -1;
}

// wake is the stop's event. A console is waited on beside it (it is signalled by any input
// event, a key pressed or the window focused, and the read then waits for the line); a pipe or
// a file cannot be waited on, and a stop cancels its waiting read instead.
bool AwaitInputOrWake(NativeStream stream, NativeStream wake) {
    const HANDLE event = HandleOf(wake);
    if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return false;
    const HANDLE handle = HandleOf(stream);
    if (!IsConsole(handle)) return true;
    const HANDLE both[2] = {handle, event};
    return WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0 + 1;
}

ptrdiff_t WriteStream(NativeStream stream, const char* data, size_t size, int& error) {
    const HANDLE handle = HandleOf(stream);
    if (IsConsole(handle)) return WriteConsoleText(handle, data, size, error);
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, MAXDWORD));
    if (WriteFile(handle, data, wanted, &count, nullptr) && count > 0) return count;
    error = ErrnoOf(GetLastError());
    return -1;
}

long long FileOffset(NativeStream) { return -1; }

void CutFileBack(NativeStream, long long) {}

void FailWritesPastTheFileSizeLimit() {}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(words[i])));
    }
    LocalFree(words);
    return arguments;
}

}  // namespace tavrin
