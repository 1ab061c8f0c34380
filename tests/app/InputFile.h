// A temporary file holding a text, open for reading as the command line's readers take their
// input: a descriptor on POSIX systems, a HANDLE on Windows.
#pragma once

#include <filesystem>
#include <string>

#include "app/cli/StandardStreams.h"

namespace tavrin {

class CInputFile {
public:
    // Stream() is NO_STREAM when the file could not be written or opened.
    explicit CInputFile(const std::string& content);
    // Closes the stream and removes the file.
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    NativeStream Stream() const { return stream; }

private:
    std::filesystem::path path;
    int descriptor = -1;  // the C library's descriptor behind stream
    NativeStream stream = NO_STREAM;
};

}  // namespace tavrin
