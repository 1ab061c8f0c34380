// What the window program keeps between runs: the chart settings chosen on screen, the
// window's place and size, the result box's text size and the last line searched. Stored as
// an INI file in $XDG_CONFIG_HOME/tavrin/settings.ini.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/QueryFlow.h"
#include "app/window/IniFile.h"
#include "chart/TermSource.h"
#include "chart/ZiHourSchool.h"

namespace tavrin {

// Summer time of China's clocks, 1986-1991.
enum class SummerTimeRule : int32_t {
    SUMMER_BY_PLACE = 0,  // when the birthplace lies in mainland China
    SUMMER_ALWAYS = 1,
    SUMMER_NEVER = 2,
};

// The window's rectangle on the screen in logical pixels, as it was when the program ended.
struct SavedGeometry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool maximized = false;

    bool operator==(const SavedGeometry&) const = default;
};

struct WindowSettings {
    // The birthplace as typed on screen (a name FindPlace resolves to one place); empty: none.
    std::u16string place;
    // Degrees east, -180..180, instead of a place.
    std::optional<double> longitude;
    SummerTimeRule summerTime = SummerTimeRule::SUMMER_BY_PLACE;
    TermSource terms = TermSource::TERMS_FORMULA;
    bool warnings = false;
    ZiHourSchool ziHour = ZiHourSchool::ZI_NEXT_DAY;
    bool linePlace = true;  // a place named in the line corrects the clock

    std::optional<SavedGeometry> geometry;
    int32_t textSize = 0;       // pixels of the result box's font; 0: the skin's
    int32_t sheetTextSize = 0;  // of the sheet's, the same way
    std::u16string lastLine;    // the line of the last search; empty: the skin's example
};

// The queries' options the settings give (a place name that names no single place is none).
QueryOptions QueryOptionsOf(const WindowSettings& settings);

// Settings as INI entries and back. SettingsFromIni answers nothing, with the reason in
// error ("[chart] terms: ..."), when a known key holds a value it cannot read; unknown
// sections and keys are passed over.
CIniDocument SettingsToIni(const WindowSettings& settings);
std::optional<WindowSettings> SettingsFromIni(const CIniDocument& document, std::string& error);

struct SettingsLoad {
    WindowSettings settings;  // the defaults unless a readable file was there
    // Empty, or what the window tells the user: the file could not be read and was set
    // aside (renamed to path + ".broken" or the next free name), the defaults hold.
    std::u16string message;
};

// Reads the file at path, in UTF-8 or, when it is not, GB18030. No file: the defaults and no
// message. A file that cannot be read (a folder, no permission, neither encoding, not an INI
// file, a bad value) is renamed to
// path + ".broken", or to path + ".broken-2", "-3", ... when that name is taken: nothing
// already there is removed or replaced. The message says where it went. Never throws.
SettingsLoad LoadSettings(const std::string& path);

// Writes settings to path (its folder made when missing) through a temporary file beside it
// that then replaces it, under the folder's CSaveLock; false when that fails. An empty path
// writes nothing and answers false.
bool SaveSettings(const std::string& path, const WindowSettings& settings);

// Saves what changed from before to now, and only that, over what the file holds when it is
// read under the folder's CSaveLock: another window's change saved in between stays. A file
// that is missing or cannot be read is written with now whole. False when writing fails or
// the path is empty.
bool SaveSettingsChange(const std::string& path, const WindowSettings& before, const WindowSettings& now);

// The settings read, changed and written back by one process at a time: the entries mine
// changed from base, the others as in disk.
WindowSettings MergeSettings(const WindowSettings& base, const WindowSettings& mine, WindowSettings disk);

// Keeps the other processes of this program from the files of one folder while this one
// reads, changes and writes them back, so that none writes over a change it has not read.
// On Linux and the like an flock() on the folder itself (nothing is made in it); on Windows
// a lock of the file ".tavrin.lock" in the folder, made once and left there. A lock not had
// within LOCK_WAIT is given up: the caller goes on without it, as a save would without any
// lock (the last rename wins, whole).
class CSaveLock {
public:
    static constexpr int LOCK_WAIT_MS = 2000;

    // Locks the folder holding the file at path, made when missing.
    explicit CSaveLock(const std::string& path);
    ~CSaveLock();
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    bool Held() const { return held; }

private:
    intptr_t handle = -1;  // a descriptor, or a HANDLE on Windows
    bool held = false;
};

// $XDG_CONFIG_HOME/tavrin/settings.ini ($HOME/.config when the variable is unset, empty or
// relative); on Windows %APPDATA%\tavrin\settings.ini. Empty when no folder is named.
std::string SettingsFilePath();

// Writes text to path through a temporary file of this save's own beside it, flushed to the
// disk, and a rename, so that two processes saving at once leave one's text whole; makes the
// folder. A link is followed and the file it names replaced. False on failure, and when path
// names a dangling link or something other than a file (a folder, a FIFO): that is left alone.
// Takes no lock: a caller that read what it writes holds the folder's CSaveLock.
bool ReplaceFileText(const std::string& path, const std::string& text);

// The folder of an XDG base directory: the variable when it names an absolute path, else
// $HOME/fallback; empty when neither.
std::string XdgFolder(const char* variable, const char* fallback);

// The user's roaming application folder on Windows (%APPDATA%, read as UTF-16), in UTF-8;
// empty elsewhere and when unset.
std::string AppDataFolder();

// A UTF-8 path as a path of the file system. Paths are UTF-8 throughout the program; on
// Windows a plain std::string would be read in the ANSI code page instead.
std::filesystem::path Utf8Path(const std::string& utf8);

}  // namespace tavrin
