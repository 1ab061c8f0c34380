#include "app/cli/LineReader.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace tavrin {
namespace {

// Large enough that one read from a file holds thousands of lines for the workers.
constexpr size_t READER_BLOCK_BYTES = 256 * 1024;

}  // namespace

CLineReader::CLineReader(int fd, std::function<void()> beforeWait)
    : fd(fd), beforeWait(std::move(beforeWait)), buffer(READER_BLOCK_BYTES) {}

bool CLineReader::Fill() {
    if (beforeWait) beforeWait();
    for (;;) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        begin = 0;
        end = count > 0 ? static_cast<size_t>(count) : 0;
        atEnd = count <= 0;
        return !atEnd;
    }
}

LineStatus CLineReader::Next(std::string& line, bool mayWait) {
    if (!mayWait && !atEnd && std::memchr(buffer.data() + begin, '\n', end - begin) == nullptr)
        return LineStatus::LINE_WOULD_WAIT;
    line.clear();
    bool started = false;  // some byte of this line, or its LF, was seen
    for (;;) {
        if (begin == end && (atEnd || !Fill())) break;
        const char* first = buffer.data() + begin;
        const void* found = std::memchr(first, '\n', end - begin);
        if (found == nullptr) {
            line.append(first, end - begin);
            begin = end;
            started = true;
            continue;
        }
        const char* lf = static_cast<const char*>(found);
        line.append(first, lf);
        begin = static_cast<size_t>(lf - buffer.data()) + 1;
        started = true;
        break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return started ? LineStatus::LINE_READ : LineStatus::LINE_END;
}

}  // namespace tavrin
