/*
 * Writes a text to a new file in the temporary directory, reopens it for reading and removes it at
 * the end, with the path and the descriptor kept between constructor and destructor.
 */
#include "tests/app/InputFile.h"

#include <atomic>
#include <fstream>
#include <random>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tavrin {
namespace {

// A name no other test process picks: a random part, and a count for this process's files.
std::filesystem::path UnusedPath() {
    static std::atomic<unsigned> made{0};
    const unsigned random = std::random_device{}();
    const std::string name = "tavrin-input-" + std::to_string(random) + "-" + std::to_string(++made);
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace

CInputFile::CInputFile(const std::string& content) : path(UnusedPath()) {
    {
        std::ofstream file(path, std::ios::binary);
        file << content;
        // Returning here leaves stream at NO_STREAM. The inner block closes the writer before the
        // file is opened for reading.
        if (!file.flush()) return;
    }
#if defined(_WIN32)
    descriptor = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor >= 0) stream = reinterpret_cast<NativeStream>(_get_osfhandle(descriptor));
#else
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    stream = descriptor;
#endif
}

CInputFile::~CInputFile() {
#if defined(_WIN32)
    if (descriptor >= 0) _close(descriptor);
#else
    if (descriptor >= 0) close(descriptor);
#endif
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove(path, ignored);
}

}  // namespace tavrin
