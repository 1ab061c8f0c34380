#include "chart/ZiHourSchool.h"

#include <ostream>

namespace tavrin {
namespace {

constexpr std::string_view SCHOOL_NAMES[] = {"next-day", "same-day", "split"};  // by value

}  // namespace

std::string_view ZiHourSchoolName(ZiHourSchool school) {
    const auto i = static_cast<size_t>(school);
    return i < std::size(SCHOOL_NAMES) ? SCHOOL_NAMES[i] : std::string_view{};
}

std::optional<ZiHourSchool> ZiHourSchoolFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(SCHOOL_NAMES); ++i) {
        if (SCHOOL_NAMES[i] == name) return static_cast<ZiHourSchool>(i);
    }
    return std::nullopt;
}

void PrintTo(ZiHourSchool school, std::ostream* os) {
    const std::string_view name = ZiHourSchoolName(school);
    if (name.empty()) {
        *os << "ZiHourSchool(" << static_cast<int32_t>(school) << ")";
    } else {
        *os << name;
    }
}

}  // namespace tavrin
