// The lines searched in the window, newest first, kept between runs in
// $XDG_DATA_HOME/tavrin/history.txt (one line of UTF-8 each, newest first).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrin {

// How many lines the history keeps.
constexpr size_t HISTORY_LIMIT = 30;

class CLineHistory {
public:
    // Puts line first; an equal line already kept moves there instead of staying twice, and
    // the oldest beyond HISTORY_LIMIT goes. A line of blanks only is not kept; line ends in
    // it become spaces.
    void Add(std::u16string line);
    void Clear() { lines.clear(); }
    // Newest first, at most HISTORY_LIMIT.
    const std::vector<std::u16string>& Lines() const { return lines; }

    // The file's lines in its order, as Add would keep them (blank ones and those past the
    // limit dropped, a line that is not UTF-8 read as GB18030, one that is neither
    // dropped); only the file's first
    // 30 x 4,098 bytes are read, a line longer than 4,096 bytes among them passed over. A
    // missing file gives an empty
    // history; so does one that is there but cannot be read (no permission, a folder, a
    // FIFO), which the history then never writes, and Message says so.
    static CLineHistory Load(const std::string& path);
    // Writes the lines to path (its folder made when missing); false on failure, and without
    // writing when the history was loaded from a file it could not read.
    bool Save(const std::string& path) const;
    // Adds line to the history as the file holds it now, read again under the folder's
    // CSaveLock, and writes that back before another window can: a line another window
    // saved since this one read the file is kept. Not written (and not read again) when the
    // history was loaded from a file it could not read; an empty path only adds.
    bool AddAndSave(const std::string& path, std::u16string line);
    // Empty, or what the window tells the user once: the file could not be read and is kept.
    const std::u16string& Message() const { return message; }

private:
    bool WriteLines(const std::string& path) const;

    std::vector<std::u16string> lines;
    bool unreadable = false;  // loaded from a file that is there but could not be read
    std::u16string message;
};

// $XDG_DATA_HOME/tavrin/history.txt ($HOME/.local/share without the variable); on Windows
// %APPDATA%\tavrin\history.txt. Empty when no folder is named.
std::string HistoryFilePath();

}  // namespace tavrin
