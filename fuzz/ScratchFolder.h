// A folder of the fuzz target's own for the files it writes, removed at exit: in memory where
// there is /dev/shm (each save of the window's files flushes to the disk).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace tavrin::fuzz {

// The folder named for the target (tavrin-fuzz-<name>-<pid>), made on the first call.
inline const std::filesystem::path& ScratchFolder(const char* name) {
    static const std::filesystem::path folder = [name] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("tavrin-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        static std::filesystem::path removed = path;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return path;
    }();
    return folder;
}

}  // namespace tavrin::fuzz
