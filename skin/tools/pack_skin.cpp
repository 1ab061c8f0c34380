// Host tool: writes the skin package, a zip archive in which every entry is deflated.
// Usage: tavrin_pack_skin OUTPUT.zip ENTRY=FILE...
// Entries are written in argument order under the exact ENTRY name. Exit code 1 on any
// failure, after removing a partly written OUTPUT.
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// A fixed time stamp (2024-01-01 00:00 UTC) and file mode (a plain file, rw-r--r--) keep the
// package byte-identical from build to build and machine to machine.
constexpr time_t ENTRY_MTIME = 1704067200;
constexpr zip_uint32_t ENTRY_UNIX_MODE = 0100644;

bool AddEntry(zip_t* archive, std::string_view argument) {
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == argument.size()) {
        std::fprintf(stderr, "tavrin_pack_skin: expected ENTRY=FILE, got '%.*s'\n",
                     static_cast<int>(argument.size()), argument.data());
        return false;
    }
    const std::string entry(argument.substr(0, equals));
    const std::string file(argument.substr(equals + 1));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(file.c_str(), 0, -1  /* to the end */, &error);
    if (source == nullptr) {
        std::fprintf(stderr, "tavrin_pack_skin: %s: %s\n", file.c_str(), zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);  // not taken over by the archive on failure
        std::fprintf(stderr, "tavrin_pack_skin: %s: %s\n", entry.c_str(), zip_strerror(archive));
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, at, ENTRY_MTIME, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, ENTRY_UNIX_MODE << 16) != 0) {
        std::fprintf(stderr, "tavrin_pack_skin: %s: %s\n", entry.c_str(), zip_strerror(archive));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavrin_pack_skin OUTPUT.zip ENTRY=FILE...\n");
        return 1;
    }
    const char* output = argv[1];
    int errorCode = 0;
    zip_t* archive = zip_open(output, ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        std::fprintf(stderr, "tavrin_pack_skin: %s: %s\n", output, zip_error_strerror(&error));
        zip_error_fini(&error);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!AddEntry(archive, argv[i])) {
            zip_discard(archive);
            std::remove(output);
            return 1;
        }
    }
    // The files are read and compressed only now.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "tavrin_pack_skin: %s: %s\n", output, zip_strerror(archive));
        zip_discard(archive);
        std::remove(output);
        return 1;
    }
    return 0;
}
