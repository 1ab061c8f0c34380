#include "app/window/WindowSettings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Gb18030.h"
#include "base/Utf.h"
#include "place/PlaceLookup.h"

#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrin {
namespace {

long long ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

constexpr char SECTION_CHART[] = "chart";
constexpr char SECTION_WINDOW[] = "window";
constexpr char SECTION_INPUT[] = "input";
constexpr char BROKEN_SUFFIX[] = ".broken";
// How many names a broken file may be set aside under (.broken, .broken-2, ...).
constexpr int SET_ASIDE_NAMES = 100;
// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr std::uintmax_t SETTINGS_FILE_LIMIT = 64 * 1024;
// The result box's font size on screen, pixels.
constexpr int32_t TEXT_SIZE_LEAST = 6;
constexpr int32_t TEXT_SIZE_MOST = 72;
// A saved window larger than this is not a window this program made (logical pixels).
constexpr int32_t GEOMETRY_LIMIT = 100000;

constexpr std::string_view SUMMER_NAMES[] = {"place", "always", "never"};  // by SummerTimeRule

std::string_view SummerName(SummerTimeRule rule) { return SUMMER_NAMES[static_cast<size_t>(rule)]; }

std::optional<SummerTimeRule> SummerFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(SUMMER_NAMES); ++i) {
        if (SUMMER_NAMES[i] == name) return static_cast<SummerTimeRule>(i);
    }
    return std::nullopt;
}

std::optional<bool> BoolFromName(std::string_view name) {
    if (name == "true") return true;
    if (name == "false") return false;
    return std::nullopt;
}

std::optional<int32_t> IntFromText(std::string_view text, int32_t least, int32_t most) {
    int32_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

std::optional<double> LongitudeFromText(std::string_view text) {
    double degrees = 0.0;
    const auto [end, status] =
        std::from_chars(text.data(), text.data() + text.size(), degrees, std::chars_format::fixed);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(degrees >= -180.0 && degrees <= 180.0)) return std::nullopt;
    return degrees;
}

std::string LongitudeText(double degrees) {
    char buffer[32];
    const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, degrees);
    return status == std::errc() ? std::string(buffer, end) : std::string();
}

// Reads the key when present with read; false (and the reason) when present but unreadable.
template <typename T, typename Read>
bool ReadKey(const CIniDocument& document, const char* section, const char* key, Read read, T& target,
             std::string& error) {
    const std::optional<std::string> text = document.Find(section, key);
    if (!text) return true;
    auto value = read(*text);
    if (!value) {
        error = std::string("[") + section + "] " + key + ": cannot read \"" + *text + "\"";
        return false;
    }
    target = *value;
    return true;
}

bool ReadChartSection(const CIniDocument& document, WindowSettings& s, std::string& error) {
    const auto text = [](const std::string& value) { return std::optional<std::u16string>(Utf8ToUtf16(value)); };
    const auto longitude = [](const std::string& value) -> std::optional<std::optional<double>> {
        if (value.empty()) return std::optional<double>();
        if (const std::optional<double> degrees = LongitudeFromText(value)) return degrees;
        return std::nullopt;
    };
    return ReadKey(document, SECTION_CHART, "place", text, s.place, error) &&
           ReadKey(document, SECTION_CHART, "longitude", longitude, s.longitude, error) &&
           ReadKey(document, SECTION_CHART, "summertime", SummerFromName, s.summerTime, error) &&
           ReadKey(document, SECTION_CHART, "terms", TermSourceFromName, s.terms, error) &&
           ReadKey(document, SECTION_CHART, "warnings", BoolFromName, s.warnings, error) &&
           ReadKey(document, SECTION_CHART, "zihour", ZiHourSchoolFromName, s.ziHour, error) &&
           ReadKey(document, SECTION_CHART, "lineplace", BoolFromName, s.linePlace, error);
}

bool ReadWindowSection(const CIniDocument& document, WindowSettings& s, std::string& error) {
    const auto coordinate = [](const std::string& v) { return IntFromText(v, -GEOMETRY_LIMIT, GEOMETRY_LIMIT); };
    const auto extent = [](const std::string& v) { return IntFromText(v, 1, GEOMETRY_LIMIT); };
    const auto textSize = [](const std::string& v) { return IntFromText(v, TEXT_SIZE_LEAST, TEXT_SIZE_MOST); };
    const bool hasGeometry = document.Find(SECTION_WINDOW, "width").has_value();
    SavedGeometry g;
    const bool read = ReadKey(document, SECTION_WINDOW, "x", coordinate, g.x, error) &&
                      ReadKey(document, SECTION_WINDOW, "y", coordinate, g.y, error) &&
                      ReadKey(document, SECTION_WINDOW, "width", extent, g.width, error) &&
                      ReadKey(document, SECTION_WINDOW, "height", extent, g.height, error) &&
                      ReadKey(document, SECTION_WINDOW, "maximized", BoolFromName, g.maximized, error) &&
                      ReadKey(document, SECTION_WINDOW, "textsize", textSize, s.textSize, error) &&
                      ReadKey(document, SECTION_WINDOW, "sheettextsize", textSize, s.sheetTextSize, error);
    if (!read) return false;
    if (hasGeometry && g.height > 0) s.geometry = g;
    return true;
}

std::optional<std::string> ReadSmallFile(const std::string& utf8, bool& missing) {
    const std::filesystem::path path = Utf8Path(utf8);
    std::error_code ec;
    missing = !std::filesystem::exists(path, ec) && !ec;
    if (missing) return std::nullopt;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > SETTINGS_FILE_LIMIT) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// A name beside target no other save uses, of this process or another: the process id, a
// count and the clock's nanoseconds.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<uint64_t> count{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path name = target;
    name += ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(count++) + "-" +
            std::to_string(static_cast<uint64_t>(ticks));
    return name;
}

// Writes text to a temporary file of its own beside target, flushes it to the disk and
// renames it over target, so that a reader, or another process saving at the same time,
// finds the old file or the new one whole, never a mix (the last rename wins). The new file
// takes the old one's permissions. False, and no temporary left, when any step fails.
bool WriteFileWhole(const std::filesystem::path& target, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path temporary = TemporaryNameFor(target);
#ifdef _WIN32
    const int fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (fd < 0) return false;
    bool written = true;
    for (size_t at = 0; written && at < text.size();) {
        const size_t chunk = std::min<size_t>(text.size() - at, 1 << 20);
#ifdef _WIN32
        const int put = _write(fd, text.data() + at, static_cast<unsigned>(chunk));
#else
        const ssize_t put = write(fd, text.data() + at, chunk);
        if (put < 0 && errno == EINTR) continue;
#endif
        written = put > 0;
        if (written) at += static_cast<size_t>(put);
    }
#ifdef _WIN32
    written = written && _commit(fd) == 0;
    written = _close(fd) == 0 && written;
#else
    struct stat old {};
    if (written && stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
#endif
    if (written) std::filesystem::rename(temporary, target, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Writes the file, link and folder handled as ReplaceFileText says; the caller holds the lock.
bool ReplaceFileTextUnlocked(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::path target = Utf8Path(path);
    // A link is followed: the file it names is replaced, the link stays. A dangling one, or
    // anything but a file (a folder, a FIFO, a device), is not ours to replace.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, ec);
    if (std::filesystem::is_symlink(status)) {
        target = std::filesystem::canonical(target, ec);
        if (ec || !std::filesystem::is_regular_file(target, ec)) return false;
    } else if (status.type() != std::filesystem::file_type::not_found &&
               !std::filesystem::is_regular_file(status)) {
        return false;
    }
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return WriteFileWhole(target, text);
}

std::string SettingsText(const WindowSettings& settings) {
    return "# 八字排盘 tavrin\n" + FormatIni(SettingsToIni(settings));
}

template <typename T>
void TakeChanged(const T& base, const T& mine, T& disk) {
    if (!(mine == base)) disk = mine;
}

// path + ".broken", or when that name is taken (by anything, a folder or a link too) the first
// free one of path + ".broken-2" .. ".broken-SET_ASIDE_NAMES"; empty when all are taken.
std::string FreeSetAsideName(const std::string& path) {
    for (int i = 1; i <= SET_ASIDE_NAMES; ++i) {
        std::string name = path + BROKEN_SUFFIX;
        if (i > 1) name += "-" + std::to_string(i);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(Utf8Path(name), ec);
        if (status.type() == std::filesystem::file_type::not_found) return name;
    }
    return {};
}

// Renames the file to a free name beside it, never over anything already there; the message
// for the user.
std::u16string SetAside(const std::string& path, std::u16string_view reason, const std::string& detail) {
    std::error_code ec;
    const std::string aside = FreeSetAsideName(path);
    if (aside.empty()) {
        ec = std::make_error_code(std::errc::file_exists);
    } else {
        std::filesystem::rename(Utf8Path(path), Utf8Path(aside), ec);
    }
    const std::u16string where = Utf8ToUtf16(ec ? path : aside);
    return u"设置文件无法读取：" + std::u16string(reason) + u"（" + Utf8ToUtf16(detail) + u"），" +
           (ec ? u"未能移开：" : u"已移到 ") + where + u"，本次使用默认设置。";
}

}  // namespace

QueryOptions QueryOptionsOf(const WindowSettings& settings) {
    QueryOptions options;
    if (!settings.place.empty()) {
        const PlaceLookupResult found = FindPlace(settings.place);
        if (found.status == PlaceLookupStatus::Found) options.place = found.place;
    }
    options.longitude = settings.longitude;
    options.chinaSummerTime = settings.summerTime == SummerTimeRule::SUMMER_ALWAYS;
    options.placeSummerTime = settings.summerTime == SummerTimeRule::SUMMER_BY_PLACE;
    options.terms = settings.terms;
    options.warnings = settings.warnings;
    options.ziHour = settings.ziHour;
    options.linePlace = settings.linePlace;
    return options;
}

CIniDocument SettingsToIni(const WindowSettings& s) {
    CIniDocument document;
    document.Set(SECTION_CHART, "place", Utf16ToUtf8(s.place));
    document.Set(SECTION_CHART, "longitude", s.longitude ? LongitudeText(*s.longitude) : std::string());
    document.Set(SECTION_CHART, "summertime", SummerName(s.summerTime));
    document.Set(SECTION_CHART, "terms", TermSourceName(s.terms));
    document.Set(SECTION_CHART, "warnings", s.warnings ? "true" : "false");
    document.Set(SECTION_CHART, "zihour", ZiHourSchoolName(s.ziHour));
    document.Set(SECTION_CHART, "lineplace", s.linePlace ? "true" : "false");
    if (s.geometry) {
        document.Set(SECTION_WINDOW, "x", std::to_string(s.geometry->x));
        document.Set(SECTION_WINDOW, "y", std::to_string(s.geometry->y));
        document.Set(SECTION_WINDOW, "width", std::to_string(s.geometry->width));
        document.Set(SECTION_WINDOW, "height", std::to_string(s.geometry->height));
        document.Set(SECTION_WINDOW, "maximized", s.geometry->maximized ? "true" : "false");
    }
    if (s.textSize > 0) document.Set(SECTION_WINDOW, "textsize", std::to_string(s.textSize));
    if (s.sheetTextSize > 0) document.Set(SECTION_WINDOW, "sheettextsize", std::to_string(s.sheetTextSize));
    document.Set(SECTION_INPUT, "last", Utf16ToUtf8(s.lastLine));
    return document;
}

std::optional<WindowSettings> SettingsFromIni(const CIniDocument& document, std::string& error) {
    WindowSettings s;
    if (!ReadChartSection(document, s, error) || !ReadWindowSection(document, s, error)) return std::nullopt;
    const auto text = [](const std::string& value) { return std::optional<std::u16string>(Utf8ToUtf16(value)); };
    if (!ReadKey(document, SECTION_INPUT, "last", text, s.lastLine, error)) return std::nullopt;
    return s;
}

SettingsLoad LoadSettings(const std::string& path) {
    SettingsLoad load;
    if (path.empty()) return load;
    bool missing = false;
    const std::optional<std::string> bytes = ReadSmallFile(path, missing);
    if (missing) return load;
    if (!bytes) {
        load.message = SetAside(path, u"不是 64 KB 以内的可读文件", "not a readable file of at most 64 KB");
        return load;
    }
    // A file written in GB18030 (by hand, in a Chinese Windows editor) is read as such; the
    // next save writes it in UTF-8.
    std::string converted;
    const bool gb = ReadText(*bytes, TextEncoding::TEXT_AUTO, converted) == TextReading::TEXT_CONVERTED;
    const IniParseResult parsed = ParseIni(gb ? converted : *bytes);
    if (!parsed.document) {
        load.message = SetAside(path, u"第" + Utf8ToUtf16(std::to_string(parsed.errorLine)) + u"行不是设置的写法",
                                "line " + std::to_string(parsed.errorLine) + ": " + parsed.error);
        return load;
    }
    std::string error;
    std::optional<WindowSettings> settings = SettingsFromIni(*parsed.document, error);
    if (!settings) {
        load.message = SetAside(path, u"有一项的值无法识别", error);
        return load;
    }
    load.settings = std::move(*settings);
    return load;
}

bool ReplaceFileText(const std::string& path, const std::string& text) {
    return ReplaceFileTextUnlocked(path, text);
}

bool SaveSettings(const std::string& path, const WindowSettings& settings) {
    if (path.empty()) return false;
    const CSaveLock lock(path);
    return ReplaceFileTextUnlocked(path, SettingsText(settings));
}

WindowSettings MergeSettings(const WindowSettings& base, const WindowSettings& mine, WindowSettings disk) {
    TakeChanged(base.place, mine.place, disk.place);
    TakeChanged(base.longitude, mine.longitude, disk.longitude);
    TakeChanged(base.summerTime, mine.summerTime, disk.summerTime);
    TakeChanged(base.terms, mine.terms, disk.terms);
    TakeChanged(base.warnings, mine.warnings, disk.warnings);
    TakeChanged(base.ziHour, mine.ziHour, disk.ziHour);
    TakeChanged(base.linePlace, mine.linePlace, disk.linePlace);
    TakeChanged(base.geometry, mine.geometry, disk.geometry);
    TakeChanged(base.textSize, mine.textSize, disk.textSize);
    TakeChanged(base.sheetTextSize, mine.sheetTextSize, disk.sheetTextSize);
    TakeChanged(base.lastLine, mine.lastLine, disk.lastLine);
    return disk;
}

bool SaveSettingsChange(const std::string& path, const WindowSettings& before, const WindowSettings& now) {
    if (path.empty()) return false;
    const CSaveLock lock(path);
    // What another window saved since this one read the file stays, unless this one changed
    // the same entry since; a file that cannot be read is not merged with (LoadSettings sets
    // it aside at the next start).
    WindowSettings merged = now;
    bool missing = false;
    if (const std::optional<std::string> bytes = ReadSmallFile(path, missing)) {
        std::string converted;
        const bool gb = ReadText(*bytes, TextEncoding::TEXT_AUTO, converted) == TextReading::TEXT_CONVERTED;
        const IniParseResult parsed = ParseIni(gb ? converted : *bytes);
        std::string error;
        std::optional<WindowSettings> disk;
        if (parsed.document) disk = SettingsFromIni(*parsed.document, error);
        if (disk) merged = MergeSettings(before, now, std::move(*disk));
    }
    return ReplaceFileTextUnlocked(path, SettingsText(merged));
}

CSaveLock::CSaveLock(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = Utf8Path(path).parent_path();
    const std::filesystem::path lockPath = folder.empty() ? std::filesystem::path(".") : folder;
    std::filesystem::create_directories(lockPath, ec);
#ifdef _WIN32
    const std::filesystem::path lockFile = lockPath / L".tavrin.lock";
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle = reinterpret_cast<intptr_t>(file);
    const auto tryLock = [file] {
        OVERLAPPED at{};
        return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
    };
#else
    const int fd = open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    handle = fd;
    const auto tryLock = [fd] { return flock(fd, LOCK_EX | LOCK_NB) == 0; };
#endif
    // Another window holds it for the few milliseconds of a save; one that holds it far
    // longer (stopped in a debugger, a folder on a hung network share) is not waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOCK_WAIT_MS);
    while (!(held = tryLock()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

CSaveLock::~CSaveLock() {
    if (handle == -1) return;
#ifdef _WIN32
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    if (held) {
        OVERLAPPED at{};
        UnlockFileEx(file, 0, 1, 0, &at);
    }
    CloseHandle(file);
#else
    // Closing the descriptor ends the lock.
    close(static_cast<int>(handle));
#endif
}

std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/" + fallback;
}

std::string AppDataFolder() {
#ifdef _WIN32
    const wchar_t* value = _wgetenv(L"APPDATA");
    if (value == nullptr || value[0] == L'\0') return {};
    // wchar_t is a UTF-16 unit on Windows.
    return Utf16ToUtf8(std::u16string(value, value + std::wcslen(value)));
#else
    return {};
#endif
}

std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string SettingsFilePath() {
#ifdef _WIN32
    const std::string folder = AppDataFolder();
    return folder.empty() ? std::string() : folder + "\\tavrin\\settings.ini";
#else
    const std::string folder = XdgFolder("XDG_CONFIG_HOME", ".config");
    return folder.empty() ? std::string() : folder + "/tavrin/settings.ini";
#endif
}

}  // namespace tavrin
