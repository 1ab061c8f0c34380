// Standard output of tavrin-cli: one buffer, written out unbuffered by the platform's call, so
// that the first write that fails is seen at once and the program can stop there. The buffer
// holds whole records; a regular file whose write fails partway is cut back to the last whole
// record written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/cli/StandardStreams.h"

namespace tavrin {

class COutputStream {
public:
    explicit COutputStream(NativeStream stream);

    // The bytes not yet written; a caller may append to them directly and then Commit, which
    // spares a record its own buffer and a copy.
    std::string& Pending() { return pending; }
    // Writes the pending bytes out once they fill the buffer; false once any write failed
    // (nothing is written after that).
    bool Commit();
    // Appends bytes and commits.
    bool Write(std::string_view bytes);
    // Writes out what is pending; false once any write failed.
    bool Flush();
    bool Failed() const { return error != 0; }
    int Error() const { return error; }  // errno of the failed write, 0 while none failed

private:
    bool WriteOut(const char* data, size_t size);

    NativeStream stream;
    bool regularFile;  // the stream is a regular file, which a failed write is cut back in
    std::string pending;
    int error = 0;
};

// Writes the UTF-8 text whole to standard error through the platform's call, as the records go
// out: the bytes as they are on a pipe or a file (no C library translating line ends), the
// characters on a Windows console whatever its code page. A write that fails is given up, as
// there is nowhere left to say so.
void WriteMessage(std::string_view text);

}  // namespace tavrin
