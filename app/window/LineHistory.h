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
    // limit dropped, bytes that are not UTF-8 read as U+FFFD). A missing or unreadable file
    // gives an empty history.
    static CLineHistory Load(const std::string& path);
    // Writes the lines to path (its folder made when missing); false on failure.
    bool Save(const std::string& path) const;

private:
    std::vector<std::u16string> lines;
};

// $XDG_DATA_HOME/tavrin/history.txt ($HOME/.local/share without the variable); on Windows
// %APPDATA%\tavrin\history.txt. Empty when no folder is named.
std::string HistoryFilePath();

}  // namespace tavrin
