// Small helpers shared by the place tests: texts as UTF-8, a lookup that must succeed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Utf.h"
#include "place/PlaceLookup.h"

namespace tavrin::test {

inline std::string U8(std::u16string_view text) { return Utf16ToUtf8(text); }

// The place a name must find; fails the test and gives the first row when it finds none.
inline const PlaceRecord& MustFind(std::u16string_view name) {
    const PlaceLookupResult result = FindPlace(name);
    EXPECT_EQ(result.status, PlaceLookupStatus::Found) << U8(name) << ": " << U8(PlaceLookupMessage(name, result));
    return result.place != nullptr ? *result.place : PlaceRecords().front();
}

}  // namespace tavrin::test
