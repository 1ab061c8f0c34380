#include "place/PlaceLookup.h"

#include <algorithm>

namespace tavrin {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

std::u16string WithoutSpaces(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (!IsSpace(c)) out += c;
    }
    return out;
}

// True when text is the official or short names of some of the places in chain, in the chain's
// order (province before prefecture); the empty text is the empty choice.
bool IsQualifier(std::u16string_view text, const PlaceRecord* const* chain, size_t count) {
    if (text.empty()) return true;
    for (size_t i = 0; i < count; ++i) {
        for (std::u16string_view form : {chain[i]->name, chain[i]->shortName}) {
            if (text.starts_with(form) &&
                IsQualifier(text.substr(form.size()), chain + i + 1, count - i - 1)) {
                return true;
            }
        }
    }
    return false;
}

std::u16string DecimalText(size_t n) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

enum class MatchForm { None, Short, Official };

// How the name ends in one of the place's own forms with a qualifier of its ancestors before it.
MatchForm MatchPlace(std::u16string_view name, const PlaceRecord& place) {
    const PlaceRecord* chain[2] = {};
    size_t count = 0;
    for (const PlaceRecord* up = PlaceParent(place); up != nullptr; up = PlaceParent(*up)) {
        chain[count++] = up;  // at most prefecture and province
    }
    std::reverse(chain, chain + count);
    if (name.ends_with(place.name) &&
        IsQualifier(name.substr(0, name.size() - place.name.size()), chain, count)) {
        return MatchForm::Official;
    }
    if (name.ends_with(place.shortName) &&
        IsQualifier(name.substr(0, name.size() - place.shortName.size()), chain, count)) {
        return MatchForm::Short;
    }
    return MatchForm::None;
}

// A county is dropped when the prefecture it belongs to is also a candidate, and a country
// when one of its cities is (新加坡 the city, not the country).
void PreferPrefectures(std::vector<const PlaceRecord*>& candidates) {
    const auto isCandidate = [&](const PlaceRecord* p) {
        return std::find(candidates.begin(), candidates.end(), p) != candidates.end();
    };
    std::erase_if(candidates, [&](const PlaceRecord* p) {
        const PlaceRecord* up = PlaceParent(*p);
        return p->level == PLACE_COUNTY && up != nullptr && isCandidate(up);
    });
    std::erase_if(candidates, [&](const PlaceRecord* p) {
        return p->level == PLACE_COUNTRY && std::any_of(candidates.begin(), candidates.end(), [&](const PlaceRecord* c) {
                   return PlaceParent(*c) == p;
               });
    });
}

// ASCII letters in lower case, other units as they are, spaces gone: New York and new york
// read alike, and so do a name and its form without spaces (NewYork).
std::u16string FoldedLatin(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (IsSpace(c)) continue;
        out += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    }
    return out;
}

bool HasLatinLetter(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; });
}

// A place outside China by its traditional Chinese name, or (latin: the text holds an ASCII
// letter) its English one written in any case, alone or after its country's (美國紐約, United
// States New York). folded is the text as FoldedLatin gives it.
bool MatchesOtherForm(std::u16string_view folded, bool latin, const PlaceRecord& place) {
    const PlaceRecord* country = PlaceParent(place);
    if (!place.traditionalName.empty() && folded.ends_with(place.traditionalName)) {
        const std::u16string_view before = folded.substr(0, folded.size() - place.traditionalName.size());
        if (before.empty() || (country != nullptr && (before == country->traditionalName || before == country->name)))
            return true;
    }
    if (!latin || place.englishName.empty()) return false;
    const std::u16string own = FoldedLatin(place.englishName);
    if (!folded.ends_with(own)) return false;
    const std::u16string_view before = folded.substr(0, folded.size() - own.size());
    return before.empty() || (country != nullptr && before == FoldedLatin(country->englishName));
}

// The cities of a country of several zones, which its name alone cannot choose between: the
// first city of each zone (the zone's own; the table lists them before the other cities).
std::vector<const PlaceRecord*> CitiesOf(const PlaceRecord& country) {
    std::vector<const PlaceRecord*> cities;
    for (const PlaceRecord& place : PlaceRecords()) {
        if (PlaceParent(place) != &country) continue;
        const auto sameZone = [&](const PlaceRecord* c) { return c->zone == place.zone; };
        if (std::none_of(cities.begin(), cities.end(), sameZone)) cities.push_back(&place);
    }
    return cities;
}

}  // namespace

PlaceLookupResult FindPlace(std::u16string_view name) {
    const std::u16string text = WithoutSpaces(name);
    PlaceLookupResult result;
    if (text.empty()) return result;
    std::vector<const PlaceRecord*> official;
    std::vector<const PlaceRecord*> shortOnly;
    for (const PlaceRecord& place : PlaceRecords()) {
        const MatchForm form = MatchPlace(text, place);
        if (form == MatchForm::Official) official.push_back(&place);
        if (form == MatchForm::Short) shortOnly.push_back(&place);
    }
    std::vector<const PlaceRecord*>& matches = official.empty() ? shortOnly : official;
    if (matches.empty()) {
        // Traditional and English names only of places outside China, which come last.
        const std::u16string folded = FoldedLatin(text);
        const bool latin = HasLatinLetter(text);
        for (const PlaceRecord& place : PlaceRecords()) {
            if (IsForeignPlace(place) && MatchesOtherForm(folded, latin, place))
                matches.push_back(&place);
        }
    }
    PreferPrefectures(matches);
    if (matches.size() == 1 && matches.front()->level == PLACE_COUNTRY && matches.front()->zone.empty()) {
        matches = CitiesOf(*matches.front());  // 美国 alone: one of its zones' cities
    }
    if (matches.size() == 1) {
        result.status = PlaceLookupStatus::Found;
        result.place = matches.front();
    } else if (matches.size() > 1) {
        result.status = PlaceLookupStatus::Ambiguous;
        result.candidates = std::move(matches);
    }
    return result;
}

std::u16string PlaceDisplayName(const PlaceRecord& place) {
    const PlaceRecord& province = PlaceProvince(place);
    const auto findsIt = [&](const std::u16string& name) { return FindPlace(name).place == &place; };
    if (place.level == PLACE_CITY) {  // 纽约; 美国波特兰 where the city's name is not enough
        std::u16string name(place.name);
        return findsIt(name) ? name : std::u16string(province.name) + name;
    }
    if (&province == &place) {
        std::u16string name(place.shortName);
        return findsIt(name) ? name : std::u16string(place.name);
    }
    std::u16string name(province.shortName);
    if (place.level == PLACE_PREFECTURE) {
        const std::u16string shortForm = name + std::u16string(place.shortName);
        return findsIt(shortForm) ? shortForm : name += place.name;
    }
    const PlaceRecord* prefecture = PlacePrefecture(place);
    if (prefecture != nullptr && prefecture->shortName != place.shortName) name += prefecture->shortName;
    return name += place.name;
}

std::u16string PlaceLookupMessage(std::u16string_view name, const PlaceLookupResult& result) {
    const std::u16string text = WithoutSpaces(name);
    if (result.status == PlaceLookupStatus::Found) return {};
    if (result.status == PlaceLookupStatus::Unknown) {
        return u"未找到地名“" + text + u"”，请写省、市或县的名称，如“四川成都”";
    }
    std::u16string message = u"地名“" + text + u"”有" + DecimalText(result.candidates.size()) + u"处：";
    for (size_t i = 0; i < result.candidates.size(); ++i) {
        if (i > 0) message += u'、';
        message += PlaceFullName(*result.candidates[i]);
    }
    const bool abroad = IsForeignPlace(*result.candidates.front());
    return message + (abroad ? u"，请写城市名，如“" : u"，请加上省名或市名，如“") +
           PlaceDisplayName(*result.candidates.front()) + u"”";
}

void PrintTo(const PlaceLookupResult& result, std::ostream* os) {
    const auto printPlace = [&](const PlaceRecord* p) {
        if (p->code != 0) {
            *os << ' ' << p->code;
        } else {
            *os << " row " << (p - PlaceRecords().data());
        }
    };
    switch (result.status) {
        case PlaceLookupStatus::Found:
            *os << "found";
            printPlace(result.place);
            return;
        case PlaceLookupStatus::Ambiguous:
            *os << "ambiguous";
            for (const PlaceRecord* p : result.candidates) printPlace(p);
            return;
        case PlaceLookupStatus::Unknown:
            *os << "unknown";
            return;
    }
    *os << "bad status";
}

}  // namespace tavrin
