// Prints what ICU knows of the world's time zones and regions, for make_world_table.py:
//   zone <TAB> id <TAB> region <TAB> exemplar city in zh-Hans <TAB> in zh-Hant <TAB> in en
//   icu <TAB> version
//   region <TAB> code <TAB> name in zh-Hans <TAB> in zh-Hant <TAB> in en
// for every canonical location zone and every region that has one. Built and run only by the
// generator, against Debian's libicu-dev; the programs never link ICU.
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace

int main() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locales[] = {icu::Locale("zh_Hans"), icu::Locale("zh_Hant"), icu::Locale("en")};
    std::unique_ptr<icu::TimeZoneNames> names[3];
    for (int i = 0; i < 3; ++i) {
        names[i].reset(icu::TimeZoneNames::createInstance(locales[i], status));
    }
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
        return 1;
    }
    std::printf("icu\t%s\n", U_ICU_VERSION);
    std::set<std::string> regions;
    while (const icu::UnicodeString* id = ids->snext(status)) {
        char region[8] = {};
        icu::TimeZone::getRegion(*id, region, sizeof region, status);
        std::string line = "zone\t" + Utf8(*id) + "\t" + region;
        for (auto& n : names) {
            icu::UnicodeString city;
            n->getExemplarLocationName(*id, city);
            line += "\t" + Utf8(city);
        }
        std::printf("%s\n", line.c_str());
        regions.insert(region);
    }
    for (const std::string& code : regions) {
        std::string line = "region\t" + code;
        for (const icu::Locale& l : locales) {
            icu::UnicodeString name;
            icu::Locale("", code.c_str()).getDisplayCountry(l, name);
            line += "\t" + Utf8(name);
        }
        std::printf("%s\n", line.c_str());
    }
    return U_FAILURE(status) ? 1 : 0;
}
