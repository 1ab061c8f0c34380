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

// A county is dropped when the prefecture it belongs to is also a candidate.
void PreferPrefectures(std::vector<const PlaceRecord*>& candidates) {
    std::erase_if(candidates, [&](const PlaceRecord* p) {
        const PlaceRecord* up = PlaceParent(*p);
        return p->level == PLACE_COUNTY && up != nullptr &&
               std::find(candidates.begin(), candidates.end(), up) != candidates.end();
    });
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
    PreferPrefectures(matches);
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
    return message + u"，请加上省名或市名，如“" + PlaceDisplayName(*result.candidates.front()) + u"”";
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
