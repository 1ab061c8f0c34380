#include "app/cli/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/Utf.h"

namespace tavrin {
namespace {

// Large enough that one read from a file holds thousands of lines for the workers.
constexpr size_t READER_BLOCK_BYTES = 256 * 1024;
// UTF-16 read at once: each two bytes make at most three of UTF-8, so a block's UTF-8 fits.
constexpr size_t RAW_BLOCK_BYTES = READER_BLOCK_BYTES / 3 * 2;
constexpr ptrdiff_t READ_STOPPED = -2;

}  // namespace

CLineReader::CLineReader(NativeStream stream, size_t maxLineBytes, ReadStop stop)
    : stream(stream), maxLineBytes(maxLineBytes), stop(stop), buffer(READER_BLOCK_BYTES) {}

bool CLineReader::AwaitInput() {
    if (StopRequested()) return false;
    return stop.wake == NO_STREAM || AwaitInputOrWake(stream, stop.wake);
}

ptrdiff_t CLineReader::ReadSome(char* data, size_t size) {
    ptrdiff_t count = 0;
    // A read ended by a stop request (on Windows the request cancels a waiting read) is no
    // failure: the wait before the read sees the request.
    do {
        if (!AwaitInput()) {
            stopping = true;
            return READ_STOPPED;
        }
        count = ReadStream(stream, data, size, error);
    } while (count < 0 && error == EINTR);
    return count;
}

CLineReader::FillResult CLineReader::Fill() {
    begin = 0;
    end = 0;
    nextCrKnown = false;
    if (utf16 != Utf16Order::UTF16_NONE) return FillUtf16();
    const ptrdiff_t count = ReadSome(buffer.data(), buffer.size());
    if (count == READ_STOPPED) return FillResult::FILL_STOPPED;
    if (count > 0) {
        end = static_cast<size_t>(count);
        if (firstFill) StartOfInput();
        return FillResult::FILL_DATA;
    }
    atEnd = true;
    return count == 0 ? FillResult::FILL_END : FillResult::FILL_ERROR;
}

void CLineReader::StartOfInput() {
    firstFill = false;
    const std::string_view start(buffer.data(), end);
    if (start.starts_with("\xEF\xBB\xBF")) {
        begin = 3;  // UTF-8's byte order mark: the text is UTF-8 anyway
    } else if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
        utf16 = start[0] == '\xFF' ? Utf16Order::UTF16_LITTLE : Utf16Order::UTF16_BIG;
        raw.assign(buffer.begin() + 2, buffer.begin() + static_cast<ptrdiff_t>(end));
        raw.resize(std::max(raw.size(), RAW_BLOCK_BYTES));
        rawBytes = end - 2;
        end = 0;
        ConvertUtf16(false);
    }
}

CLineReader::FillResult CLineReader::FillUtf16() {
    while (end == 0) {
        if (rawEnded) {
            if (rawBytes == 0) {
                atEnd = true;
                return rawError ? FillResult::FILL_ERROR : FillResult::FILL_END;
            }
            ConvertUtf16(true);
            continue;
        }
        if (rawBytes >= RAW_BLOCK_BYTES) {
            ConvertUtf16(false);  // the first block held more than one conversion takes
            continue;
        }
        const ptrdiff_t count = ReadSome(raw.data() + rawBytes, RAW_BLOCK_BYTES - rawBytes);
        if (count == READ_STOPPED) return FillResult::FILL_STOPPED;
        if (count > 0) {
            rawBytes += static_cast<size_t>(count);
            ConvertUtf16(false);
        } else {
            rawEnded = true;
            rawError = count < 0;
        }
    }
    return FillResult::FILL_DATA;
}

void CLineReader::ConvertUtf16(bool final) {
    const auto unitAt = [&](size_t i) -> uint32_t {
        const auto a = static_cast<uint8_t>(raw[i]);
        const auto b = static_cast<uint8_t>(raw[i + 1]);
        return utf16 == Utf16Order::UTF16_LITTLE ? a | (b << 8) : (a << 8) | b;
    };
    char* out = buffer.data();
    // At most a block's worth, whose UTF-8 fits the buffer; the end of the input only once
    // everything before it is converted.
    const size_t limit = std::min(rawBytes, RAW_BLOCK_BYTES);
    final = final && limit == rawBytes;
    size_t i = 0;
    while (i + 2 <= limit) {
        const uint32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 4 > limit && !final) break;  // its pair may come with the next read
            const uint32_t low = i + 4 <= limit ? unitAt(i + 2) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out = PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 4;
                continue;
            }
        }
        // A surrogate without its pair becomes a byte that neither UTF-8 nor GB18030 has, so
        // that its line is answered as no text rather than charted.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            *out++ = '\xFF';
        } else {
            out = PutUtf8(out, unit);
        }
        i += 2;
    }
    if (final && i < limit) {
        *out++ = '\xFF';  // an odd byte at the end
        i = rawBytes;
    }
    std::memmove(raw.data(), raw.data() + i, rawBytes - i);
    rawBytes -= i;
    end = static_cast<size_t>(out - buffer.data());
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
