#include "toolkit/resources/ZipPackage.h"

#include <zip.h>

#include "toolkit/core/AttributeParse.h"

namespace tavrin::ui {

std::unique_ptr<CZipPackage> CZipPackage::Open(std::span<const unsigned char> bytes) {
    if (bytes.empty()) return nullptr;
    std::unique_ptr<CZipPackage> package(new CZipPackage());
    package->buffer.assign(bytes.begin(), bytes.end());

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(package->buffer.data(), package->buffer.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return nullptr;
    }
    package->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (package->archive == nullptr) {
        zip_source_free(source);  // not taken over by a failed open
        return nullptr;
    }
    zip_int64_t count = zip_get_num_entries(package->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(package->archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) continue;
        // The first of several names that differ only in case wins.
        package->indexByName.emplace(NormaliseName(name), static_cast<std::uint64_t>(i));
    }
    return package;
}

CZipPackage::~CZipPackage() {
    if (archive != nullptr) zip_discard(archive);
}

std::string CZipPackage::NormaliseName(std::string_view name) {
    std::string key = ToLowerAscii(name);
    for (char& c : key) {
        if (c == '\\') c = '/';
    }
    return key;
}

std::optional<std::uint64_t> CZipPackage::FindIndex(std::string_view name) const {
    auto it = indexByName.find(NormaliseName(name));
    if (it == indexByName.end()) return std::nullopt;
    return it->second;
}

bool CZipPackage::Contains(std::string_view name) const { return FindIndex(name).has_value(); }

std::optional<std::uint64_t> CZipPackage::EntrySize(std::string_view name) const {
    auto index = FindIndex(name);
    if (!index) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, *index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    return st.size;
}

std::optional<std::vector<unsigned char>> CZipPackage::ReadIndex(std::uint64_t index,
                                                                 std::uint64_t count) const {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return std::nullopt;
    std::vector<unsigned char> data(static_cast<std::size_t>(count));
    std::uint64_t done = 0;
    while (done < count) {
        zip_int64_t got = zip_fread(file, data.data() + done, count - done);
        if (got <= 0) break;
        done += static_cast<std::uint64_t>(got);
    }
    zip_fclose(file);
    if (done != count) return std::nullopt;
    return data;
}

std::optional<std::vector<unsigned char>> CZipPackage::Read(std::string_view name,
                                                            std::uint64_t maxBytes) const {
    auto index = FindIndex(name);
    auto size = EntrySize(name);
    if (!index || !size || *size > maxBytes) return std::nullopt;
    return ReadIndex(*index, *size);
}

std::optional<std::vector<unsigned char>> CZipPackage::ReadPrefix(std::string_view name,
                                                                  std::size_t count) const {
    auto index = FindIndex(name);
    auto size = EntrySize(name);
    if (!index || !size) return std::nullopt;
    return ReadIndex(*index, std::min<std::uint64_t>(*size, count));
}

std::optional<std::vector<unsigned char>> CZipPackage::ReadLayout(std::string_view name) const {
    auto size = EntrySize(name);
    if (!size || *size == 0 || *size > PACKAGE_LAYOUT_MAX_BYTES) return std::nullopt;
    return Read(name, PACKAGE_LAYOUT_MAX_BYTES);
}

std::vector<std::string> CZipPackage::EntryNames() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr) names.emplace_back(name);
    }
    return names;
}

}  // namespace tavrin::ui
