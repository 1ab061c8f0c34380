// Read-only access to a zip archive held in memory (the skin package), over libzip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace tavrin::ui {

// A layout entry larger than this cannot be read (bytes).
constexpr std::uint64_t PACKAGE_LAYOUT_MAX_BYTES = 4u * 1024u * 1024u;
// Any other entry read whole (images) is capped here (bytes).
constexpr std::uint64_t PACKAGE_ENTRY_MAX_BYTES = 64u * 1024u * 1024u;

class CZipPackage {
public:
    // Copies `bytes` and opens them as a zip archive; nullptr when they are not one.
    static std::unique_ptr<CZipPackage> Open(std::span<const unsigned char> bytes);
    ~CZipPackage();
    CZipPackage(const CZipPackage&) = delete;
    CZipPackage& operator=(const CZipPackage&) = delete;

    // Entry names match ignoring ASCII case, with '\' read as '/'.
    bool Contains(std::string_view name) const;
    std::optional<std::uint64_t> EntrySize(std::string_view name) const;
    // The whole entry; nullopt when missing, larger than maxBytes, or its data is corrupt.
    std::optional<std::vector<unsigned char>> Read(
        std::string_view name, std::uint64_t maxBytes = PACKAGE_ENTRY_MAX_BYTES) const;
    // At most `count` leading bytes of the entry (for image headers).
    std::optional<std::vector<unsigned char>> ReadPrefix(std::string_view name,
                                                         std::size_t count) const;
    // A layout entry: nullopt also when it is empty or over PACKAGE_LAYOUT_MAX_BYTES.
    std::optional<std::vector<unsigned char>> ReadLayout(std::string_view name) const;

    std::vector<std::string> EntryNames() const;

    // The lookup key of an entry name.
    static std::string NormaliseName(std::string_view name);

private:
    CZipPackage() = default;
    std::optional<std::uint64_t> FindIndex(std::string_view name) const;
    std::optional<std::vector<unsigned char>> ReadIndex(std::uint64_t index,
                                                        std::uint64_t count) const;

    std::vector<unsigned char> buffer;  // libzip reads from here; lives as long as the archive
    zip* archive = nullptr;
    std::unordered_map<std::string, std::uint64_t> indexByName;  // normalised name -> index
};

}  // namespace tavrin::ui
