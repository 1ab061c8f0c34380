// Line-by-line reading of a file descriptor in blocks, for tavrin-cli's batch mode.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

enum class LineStatus {
    LINE_READ,        // a line was stored
    LINE_WOULD_WAIT,  // no whole line is buffered and waiting was not allowed
    LINE_END,         // end of the input (or a read error)
};

class CLineReader {
public:
    // beforeWait runs before every read that may block, so output of the lines read so far
    // can be flushed while the writer of the input takes its time.
    CLineReader(int fd, std::function<void()> beforeWait);

    // The next line without its LF and without one CR before the LF (or before the end of
    // the input). A last line without LF counts; nothing after the last LF does. With
    // mayWait false, only a line already buffered whole is returned, nothing is read.
    // Memory grows with the longest line only.
    LineStatus Next(std::string& line, bool mayWait = true);

private:
    bool Fill();

    int fd;
    std::function<void()> beforeWait;
    std::vector<char> buffer;
    size_t begin = 0;  // first unread byte of buffer
    size_t end = 0;    // one past the last byte read into buffer
    bool atEnd = false;
};

}  // namespace tavrin
