// Line-by-line reading of a stream in blocks, for tavrin-cli's batch mode.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/StandardStreams.h"

namespace tavrin {

enum class LineStatus {
    LINE_READ,        // a line was stored
    LINE_TOO_LONG,    // a line longer than the reader's limit was passed over, nothing kept
    LINE_NO_MEMORY,   // a line that could not be stored for lack of memory was passed over
    // Of CSV records only (CRecordReader): the record's first line, in which a quoted field
    // stays open past CSV_OPEN_FIELD_LINES lines or to the input's end
    LINE_OPEN_QUOTE,
    LINE_TOO_MANY_FIELDS,  // of CSV records only: more than CSV_FIELD_LIMIT fields, nothing kept
    LINE_WOULD_WAIT,  // no whole line is buffered and waiting was not allowed
    LINE_END,         // end of the input
    LINE_ERROR,       // reading failed; Error() has the errno
    LINE_STOPPED,     // a stop was requested and every whole line read before it is returned
};

// A request to stop reading, raised from elsewhere (a signal handler): the flag is looked at
// before each line, and the stream, readable once the flag is raised, wakes a wait for input.
// Both may be absent.
struct ReadStop {
    const std::atomic<int>* raised = nullptr;  // not 0 once a stop is requested
    NativeStream wake = NO_STREAM;
};

class CLineReader {
public:
    // The longest line stored by default: 256 MiB. Longer lines are passed over whole.
    static constexpr size_t DEFAULT_MAX_LINE_BYTES = size_t{256} << 20;

    explicit CLineReader(NativeStream stream, size_t maxLineBytes = DEFAULT_MAX_LINE_BYTES, ReadStop stop = {});

    // The next line without its line end. LF, CR LF and a lone CR each end a line; a last
    // line without one counts; nothing after the last line end does. With mayWait false,
    // only a line already buffered whole is returned and nothing is read. A stream left
    // non-blocking is waited for, like a blocking one. Memory grows with the longest
    // line stored only. After LINE_END or LINE_ERROR every call returns the same.
    // Once a stop is requested nothing more is read: the whole lines already in the buffer
    // are still returned, then LINE_STOPPED for good; a line whose end had not come is
    // dropped, as it is no line yet.
    LineStatus Next(std::string& line, bool mayWait = true);
    int Error() const { return error; }
    // The line end between the line Next returned last and the one before it: "\n", "\r\n"
    // or "\r"; empty before the first line.
    std::string_view PrecedingLineEnd() const;

private:
    enum class FillResult { FILL_DATA, FILL_END, FILL_ERROR, FILL_STOPPED };
    FillResult Fill();
    // Reads into data after waiting for input; -2 for a stop request, else as ReadStream.
    ptrdiff_t ReadSome(char* data, size_t size);
    // The first bytes read: a UTF-8 byte order mark is passed over; after a UTF-16 one the
    // input is read as UTF-16 from then on.
    void StartOfInput();
    // Fill for UTF-16 input: the buffer gets its text in UTF-8.
    FillResult FillUtf16();
    // Converts the whole UTF-16 units in raw (with final, all of it) into the buffer as UTF-8
    // and keeps what is left (an odd byte, a surrogate whose pair has not come yet).
    void ConvertUtf16(bool final);
    // Waits until the descriptor has input (or an end, an error) or a stop is requested;
    // false for the stop.
    bool AwaitInput();
    bool StopRequested() const { return stop.raised != nullptr && stop.raised->load(std::memory_order_relaxed) != 0; }
    // Drops the LF of a CR LF whose CR ended the line before, once the byte after it is there.
    void SkipPendingLf();
    // The first LF or CR from begin on in the buffer, or its end.
    const char* FindLineEnd();
    // Appends [first, last) unless the line is already being passed over.
    void Keep(std::string& line, const char* first, const char* last);

    NativeStream stream;
    size_t maxLineBytes;
    ReadStop stop;
    bool stopping = false;  // a stop was seen: nothing more is read
    std::vector<char> buffer;
    size_t begin = 0;       // first unread byte of buffer
    size_t end = 0;         // one past the last byte read into buffer
    // The first CR at or after begin, or end; looked for again only when begin passes it, so
    // that a file without CRs is searched for one once a block, not once a line.
    size_t nextCr = 0;
    bool nextCrKnown = false;
    bool atEnd = false;     // the input ended (or failed): nothing more to read
    bool lfAfterCr = false; // the last line ended with CR: an LF right after it belongs to it
    // How the last line returned ended (its CR becomes CR LF once the LF after it is
    // skipped), and how the line before it ended.
    enum class LineEnd { END_NONE, END_LF, END_CR, END_CR_LF };
    LineEnd lastEnd = LineEnd::END_NONE;
    LineEnd endBefore = LineEnd::END_NONE;
    LineStatus passing = LineStatus::LINE_READ;  // LINE_TOO_LONG or LINE_NO_MEMORY while passing over
    int error = 0;
    bool firstFill = true;  // nothing read yet
    enum class Utf16Order { UTF16_NONE, UTF16_LITTLE, UTF16_BIG };
    Utf16Order utf16 = Utf16Order::UTF16_NONE;  // the input began with a UTF-16 byte order mark
    std::vector<char> raw;  // UTF-16 input read and not yet converted, rawBytes of it
    size_t rawBytes = 0;
    bool rawEnded = false;  // the UTF-16 input ended (or failed, rawError)
    bool rawError = false;
};

}  // namespace tavrin
