// tavrin.exe: the window program on Windows, a program of the GUI subsystem. Its arguments are
// read from the UTF-16 command line, so Chinese words arrive whatever the code page; --help and
// --version reach a redirected standard output, else the console it was started from; a bad
// option is said on standard error and, where a person may not see that, in a message box.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/Program.h"
#include "app/window/WindowOptions.h"
#include "base/Utf.h"
#include "chart/Clock.h"
#include "skin/ProgramResources.h"
#include "toolkit/win32/Win32Backend.h"

namespace {

constexpr int TAVRIN_EXIT_USAGE = 2;  // a bad option, or the help that could not be written

// The arguments as UTF-8 words, the program's name first.
std::vector<std::string> CommandLineWords() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    if (words == nullptr) return {"tavrin"};
    for (int i = 0; i < count; ++i) out.push_back(tavrin::Utf16ToUtf8(reinterpret_cast<const char16_t*>(words[i])));
    LocalFree(words);
    return out;
}

// Where a text for the reader goes: the handle the program was given (a file or a pipe: UTF-8
// bytes as on Linux), else the console of the program that started it (UTF-16 through the
// console API, so Chinese shows whatever the console's code page). Nothing when neither is
// there (started from the desktop).
class CReaderStream {
public:
    explicit CReaderStream(DWORD which) {
        handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            console = GetConsoleMode(handle, &mode) != FALSE;
            return;
        }
        if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
            handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 0, nullptr);
            console = handle != INVALID_HANDLE_VALUE;
        }
    }
    bool Reaches() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    bool IsConsole() const { return console; }
    // False when the text could not be written whole.
    bool Write(const std::string& utf8) const {
        if (!Reaches()) return false;
        if (console) {
            // A console line ends with CR LF.
            std::u16string units;
            for (char16_t c : tavrin::Utf8ToUtf16(utf8)) {
                if (c == u'\n') units.push_back(u'\r');
                units.push_back(c);
            }
            DWORD written = 0;
            return WriteConsoleW(handle, units.data(), static_cast<DWORD>(units.size()), &written, nullptr) &&
                   written == units.size();
        }
        DWORD written = 0;
        return WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
               written == utf8.size();
    }

private:
    HANDLE handle = nullptr;
    bool console = false;
};

int WriteOrRefuse(const std::string& text) {
    // Text that did not reach its reader (a full disk, a closed pipe) is no success.
    const CReaderStream out(STD_OUTPUT_HANDLE);
    if (!out.Reaches()) return 0;  // started from the desktop: nobody to read it
    if (out.Write(text)) return 0;
    CReaderStream(STD_ERROR_HANDLE).Write("tavrin: writing the output failed\n");
    return TAVRIN_EXIT_USAGE;
}

// A bad option: standard error, and a message box when a person may not see that (no console
// to write to, or standard error going to a file or a pipe).
int RefuseOption(const std::string& error) {
    const CReaderStream err(STD_ERROR_HANDLE);
    err.Write("tavrin: " + error + "\n");
    if (!err.IsConsole()) {
        tavrin::ui::win32::CWin32Backend backend(GetModuleHandleW(nullptr));
        backend.ShowMessageBox(tavrin::Utf8ToUtf16("选项错误：\n" + error), u"八字排盘-青禾",
                               tavrin::ui::MessageIcon::Error);
    }
    return TAVRIN_EXIT_USAGE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    const std::vector<std::string> words = CommandLineWords();
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    tavrin::WindowOptions options;
    std::string error;
    if (!tavrin::ParseWindowOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
        return RefuseOption(error);
    }
    if (options.help) return WriteOrRefuse(tavrin::WindowHelpText());
    if (options.version) return WriteOrRefuse(tavrin::WindowVersionText());
    std::optional<tavrin::CScopedClock> clock;
    if (options.now) clock.emplace(*options.now);
    tavrin::ui::win32::CWin32Backend backend(instance);
    const tavrin::ui::CResourceRegistry resources(tavrin::skin::ProgramResources());
    const tavrin::ProgramStores stores{tavrin::SettingsFilePath(), tavrin::HistoryFilePath()};
    return tavrin::RunTavrin(backend, resources, options, stores);
}
