// Small helpers shared by the chart tests: moments from fields, texts as UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "chart/DateTime.h"
#include "base/Utf.h"

namespace tavrin::test {

// A moment that must exist; an impossible one shows up as an invalid value in the failure.
inline DateTimeValue At(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0,
                        int32_t s = 0) {
    return DateTimeFromFields(y, mo, d, h, mi, s);
}

inline std::string U8(std::u16string_view text) { return Utf16ToUtf8(text); }

// The moment to the minute, as the report prints it.
inline std::string MinuteText(DateTimeValue v) { return U8(FormatDateTime(v, "%Y-%m-%d %H:%M")); }

// "YYYY-MM-DD HH:MM:SS", or "no date" for a value whose fields are unavailable.
inline std::string SecondText(DateTimeValue v) {
    const auto f = DateTimeFields(v);
    if (!f) return "no date";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f->year, f->month, f->day,
                  f->hour, f->minute, f->second);
    return buffer;
}

}  // namespace tavrin::test
