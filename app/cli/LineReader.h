// Line-by-line reading of a file descriptor in blocks, for tavrin-cli's batch mode.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

class CLineReader {
public:
    // beforeWait runs before every read that may block, so output of the lines read so far
    // can be flushed while the writer of the input takes its time.
    CLineReader(int fd, std::function<void()> beforeWait);

    // The next line without its LF and without one CR before the LF (or before the end of
    // the input); false at the end of the input or on a read error. A last line without LF
    // counts; nothing after the last LF does. Memory grows with the longest line only.
    bool Next(std::string& line);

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
