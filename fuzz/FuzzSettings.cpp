// The window's settings file under arbitrary bytes: read from a file as the window reads it at
// start, in UTF-8 or GB18030. A file it accepts must write back and read back to the same
// settings; one it refuses is set aside, and the place is free again.
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/window/IniFile.h"
#include "app/window/WindowSettings.h"
#include "fuzz/ScratchFolder.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The settings a file gives, as text that compares them all.
std::string Fingerprint(const tavrin::WindowSettings& s) { return tavrin::FormatIni(tavrin::SettingsToIni(s)); }

const std::filesystem::path& Folder() { return tavrin::fuzz::ScratchFolder("settings"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "settings.ini";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(entry, ec);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const tavrin::SettingsLoad load = tavrin::LoadSettings(file.string());
    if (!load.message.empty()) {
        Check(!std::filesystem::exists(file));
        Check(std::filesystem::exists(Folder() / "settings.ini.broken"));
        return 0;
    }
    Check(tavrin::SaveSettings(file.string(), load.settings));
    const tavrin::SettingsLoad again = tavrin::LoadSettings(file.string());
    Check(again.message.empty());
    Check(Fingerprint(again.settings) == Fingerprint(load.settings));
    return 0;
}
