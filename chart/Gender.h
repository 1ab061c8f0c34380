// The gender a birth line names; the direction of the luck cycles and the report's 乾造 or
// 坤造 follow it.
#pragma once

#include <ostream>
#include <string_view>

namespace tavrin {

// A line without a gender word is read as male.
enum class Gender { GENDER_MALE, GENDER_FEMALE };

// "male", "female".
constexpr std::string_view GenderName(Gender gender) {
    return gender == Gender::GENDER_FEMALE ? "female" : "male";
}

inline void PrintTo(Gender gender, std::ostream* os) {
    *os << (gender == Gender::GENDER_FEMALE ? "GENDER_FEMALE" : "GENDER_MALE");
}

}  // namespace tavrin
