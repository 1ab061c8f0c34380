#include "app/cli/LineReader.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace tavrin {
namespace {

// Large enough that one read from a file holds thousands of lines for the workers.
constexpr size_t READER_BLOCK_BYTES = 256 * 1024;

}  // namespace

CLineReader::CLineReader(NativeStream stream, size_t maxLineBytes, ReadStop stop)
    : stream(stream), maxLineBytes(maxLineBytes), stop(stop), buffer(READER_BLOCK_BYTES) {}

bool CLineReader::AwaitInput() {
    if (StopRequested()) return false;
    return stop.wake == NO_STREAM || AwaitInputOrWake(stream, stop.wake);
}

CLineReader::FillResult CLineReader::Fill() {
    begin = 0;
    end = 0;
    nextCrKnown = false;
    ptrdiff_t count = 0;
    // A read ended by a stop request (on Windows the request cancels a waiting read) is no
    // failure: the wait before the read sees the request.
    do {
        if (!AwaitInput()) {
            stopping = true;
            return FillResult::FILL_STOPPED;
        }
        count = ReadStream(stream, buffer.data(), buffer.size(), error);
    } while (count < 0 && error == EINTR);
    if (count > 0) {
        end = static_cast<size_t>(count);
        return FillResult::FILL_DATA;
    }
    atEnd = true;
    return count == 0 ? FillResult::FILL_END : FillResult::FILL_ERROR;
}

void CLineReader::SkipPendingLf() {
    if (!lfAfterCr || begin == end) return;
    if (buffer[begin] == '\n') {
        ++begin;
        lastEnd = LineEnd::END_CR_LF;
    }
    lfAfterCr = false;
}

const char* CLineReader::FindLineEnd() {
    const char* first = buffer.data() + begin;
    if (!nextCrKnown || nextCr < begin) {
        const void* cr = std::memchr(first, '\r', end - begin);
        nextCr = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - buffer.data()) : end;
        nextCrKnown = true;
    }
    const void* lf = std::memchr(first, '\n', nextCr - begin);  // nextCr is at most end
    return lf != nullptr ? static_cast<const char*>(lf) : buffer.data() + nextCr;
}

void CLineReader::Keep(std::string& line, const char* first, const char* last) {
    if (passing != LineStatus::LINE_READ) return;
    const auto count = static_cast<size_t>(last - first);
    if (count > maxLineBytes - line.size()) {
        passing = LineStatus::LINE_TOO_LONG;
    } else {
        try {
            line.append(first, count);
            return;
        } catch (const std::bad_alloc&) {
            passing = LineStatus::LINE_NO_MEMORY;
        }
    }
    std::string().swap(line);  // give the memory back while the rest is passed over
}

LineStatus CLineReader::Next(std::string& line, bool mayWait) {
    SkipPendingLf();
    if (error != 0) return LineStatus::LINE_ERROR;
    stopping = stopping || StopRequested();
    if ((stopping || !mayWait) && !atEnd && FindLineEnd() == buffer.data() + end) {
        return stopping ? LineStatus::LINE_STOPPED : LineStatus::LINE_WOULD_WAIT;
    }
    line.clear();
    passing = LineStatus::LINE_READ;
    bool started = false;  // some byte of this line, or its line end, was seen
    for (;;) {
        if (begin == end) {
            if (atEnd) break;
            const FillResult filled = Fill();
            if (filled == FillResult::FILL_ERROR) return LineStatus::LINE_ERROR;
            if (filled == FillResult::FILL_STOPPED) return LineStatus::LINE_STOPPED;
            if (filled == FillResult::FILL_END) break;
            SkipPendingLf();
            continue;
        }
        const char* first = buffer.data() + begin;
        const char* last = buffer.data() + end;
        const char* stop = FindLineEnd();
        Keep(line, first, stop);
        if (!started) endBefore = lastEnd;  // the CR LF before the line is known by now
        started = true;
        if (stop == last) {
            begin = end;
            continue;
        }
        lfAfterCr = *stop == '\r';
        lastEnd = lfAfterCr ? LineEnd::END_CR : LineEnd::END_LF;
        begin = static_cast<size_t>(stop - buffer.data()) + 1;
        SkipPendingLf();
        break;
    }
    if (!started) return LineStatus::LINE_END;
    return passing;
}

std::string_view CLineReader::PrecedingLineEnd() const {
    switch (endBefore) {
        case LineEnd::END_NONE: return "";
        case LineEnd::END_LF: return "\n";
        case LineEnd::END_CR: return "\r";
        case LineEnd::END_CR_LF: return "\r\n";
    }
    return "";
}

}  // namespace tavrin
