#include "app/window/LineHistory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/window/WindowSettings.h"
#include "base/Gb18030.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

// A history of 30 lines is a few kilobytes; a line longer than this is not one anybody typed.
constexpr size_t HISTORY_LINE_LIMIT = 4096;  // bytes of a line in the file
// The bytes of HISTORY_LIMIT lines of that length, each with its CR LF.
constexpr size_t HISTORY_READ_LIMIT = HISTORY_LIMIT * (HISTORY_LINE_LIMIT + 2);

bool IsBlank(std::u16string_view line) {
    return std::all_of(line.begin(), line.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'　'; });
}

}  // namespace

void CLineHistory::Add(std::u16string line) {
    std::replace(line.begin(), line.end(), u'\r', u' ');
    std::replace(line.begin(), line.end(), u'\n', u' ');
    if (IsBlank(line)) return;
    std::erase(lines, line);
    lines.insert(lines.begin(), std::move(line));
    if (lines.size() > HISTORY_LIMIT) lines.resize(HISTORY_LIMIT);
}

CLineHistory CLineHistory::Load(const std::string& path) {
    CLineHistory history;
    if (path.empty()) return history;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(Utf8Path(path), ec);
    if (status.type() == std::filesystem::file_type::not_found) return history;
    std::ifstream in;
    if (std::filesystem::is_regular_file(status)) in.open(Utf8Path(path), std::ios::binary);
    if (!in.is_open()) {
        // Not ours to replace with a history of the lines searched from now on.
        history.unreadable = true;
        history.message = u"历史文件无法读取：" + Utf8ToUtf16(path) + u"，本次不保存历史。";
        return history;
    }
    // Only the start of the file is read, what HISTORY_LIMIT lines of the longest kept length
    // take: a file of gigabytes (of one endless line or many) costs no more than that.
    std::string bytes(HISTORY_READ_LIMIT, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    const bool whole = bytes.size() < HISTORY_READ_LIMIT;
    // Oldest last in the file: adding from the end keeps the file's order.
    std::vector<std::u16string> read;
    for (size_t at = 0; read.size() < HISTORY_LIMIT && at < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', at), bytes.size());
        if (end == bytes.size() && !whole) break;  // a line the limit cut off
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > HISTORY_LINE_LIMIT) continue;
        // Lines as tavrin-cli reads them: GB18030 when not UTF-8; one that is neither is no
        // line anybody typed, and is not kept.
        std::string converted;
        const TextReading reading = ReadText(line, TextEncoding::TEXT_AUTO, converted);
        if (reading == TextReading::TEXT_INVALID) continue;
        read.push_back(Utf8ToUtf16(reading == TextReading::TEXT_CONVERTED ? std::string_view(converted) : line));
    }
    for (auto line = read.rbegin(); line != read.rend(); ++line) history.Add(std::move(*line));
    return history;
}

bool CLineHistory::Save(const std::string& path) const {
    if (unreadable || path.empty()) return false;
    const CSaveLock lock(path);
    return WriteLines(path);
}

bool CLineHistory::WriteLines(const std::string& path) const {
    std::string text;
    for (const std::u16string& line : lines) text += Utf16ToUtf8(line) + "\n";
    return ReplaceFileText(path, text);
}

bool CLineHistory::AddAndSave(const std::string& path, std::u16string line) {
    if (unreadable || path.empty()) {
        Add(std::move(line));
        return false;
    }
    const CSaveLock lock(path);
    // The file is the history all windows share; a file that has become unreadable since
    // the start leaves this window's own lines in place, and is not written.
    CLineHistory now = Load(path);
    if (now.unreadable) {
        Add(std::move(line));
        return false;
    }
    lines = std::move(now.lines);
    Add(std::move(line));
    return WriteLines(path);
}

std::string HistoryFilePath() {
#ifdef _WIN32
    const std::string folder = AppDataFolder();
    return folder.empty() ? std::string() : folder + "\\tavrin\\history.txt";
#else
    const std::string folder = XdgFolder("XDG_DATA_HOME", ".local/share");
    return folder.empty() ? std::string() : folder + "/tavrin/history.txt";
#endif
}

}  // namespace tavrin
