#include "app/window/SettingsPage.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/window/WindowOptions.h"
#include "base/Utf.h"
#include "place/PlaceLookup.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"

namespace tavrin {
namespace {

constexpr char16_t NOTE_NO_PLACE[] = u"未设出生地：按北京时间排盘";

std::u16string Trimmed(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'　'; };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return std::u16string(text.substr(first, last - first));
}

// An ASCII decimal number, or nothing.
std::optional<double> DecimalOf(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (first != last && *first == '+') ++first;
    double value = 0.0;
    const auto [end, status] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ascii.empty() || status != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::u16string LongitudeText(double degrees) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(degrees));
    return (degrees < 0 ? u"西经" : u"东经") + Utf8ToUtf16(buffer) + u"°";
}

BirthplaceReading ReadBirthplace(std::u16string_view typed) {
    BirthplaceReading reading;
    const std::u16string text = Trimmed(typed);
    if (text.empty()) {
        reading.accepted = true;
        reading.note = NOTE_NO_PLACE;
        return reading;
    }
    if (const std::optional<double> degrees = DecimalOf(text)) {
        if (!(*degrees >= -180.0 && *degrees <= 180.0)) {
            reading.note = u"经度应在 -180 至 180 之间（东经为正）";
            return reading;
        }
        reading.accepted = true;
        reading.longitude = *degrees;
        reading.note = u"按" + LongitudeText(*degrees) + u"的真太阳时排日柱、时柱";
        return reading;
    }
    const PlaceLookupResult found = FindPlace(text);
    if (found.status == PlaceLookupStatus::Ambiguous) {
        // No place of those meant, nor the one before: none until one is chosen.
        reading.accepted = true;
        reading.note = u"出生地未设定，选定前按北京时间排盘：“" + text + u"”有" +
                       Utf8ToUtf16(std::to_string(found.candidates.size())) + u"处，请选一处：";
        for (size_t i = 0; i < found.candidates.size(); ++i) {
            if (i > 0) reading.note += u'、';
            reading.note += PlaceDisplayName(*found.candidates[i]);  // each as the box takes it
        }
        return reading;
    }
    if (found.status != PlaceLookupStatus::Found) {
        reading.note = PlaceLookupMessage(text, found);
        return reading;
    }
    reading.accepted = true;
    reading.place = found.place;
    if (found.place->level == PLACE_COUNTRY) {  // 日本: its clock, too large for one longitude
        reading.note = u"按" + PlaceDisplayName(*found.place) + u"的当地时间排盘（只写国家，不算真太阳时）";
        return reading;
    }
    reading.note = u"按" + PlaceDisplayName(*found.place) + u"（" + LongitudeText(found.place->longitude) +
                   u"）的真太阳时排日柱、时柱";
    if (IsForeignPlace(*found.place)) reading.note += u"，出生时间按当地时间读";
    return reading;
}

void CSettingsPage::Attach(const ui::CWindowImplBase& window) {
    place = window.FindControlAs<ui::CEdit>(skin::CONTROL_SET_PLACE);
    placeNote = window.FindControlAs<ui::CLabel>(skin::CONTROL_SET_PLACE_NOTE);
    summerPlace = window.FindControlAs<ui::COption>(skin::CONTROL_SET_SUMMER_PLACE);
    summerAlways = window.FindControlAs<ui::COption>(skin::CONTROL_SET_SUMMER_ALWAYS);
    summerNever = window.FindControlAs<ui::COption>(skin::CONTROL_SET_SUMMER_NEVER);
    termsFormula = window.FindControlAs<ui::COption>(skin::CONTROL_SET_TERMS_FORMULA);
    termsPrecise = window.FindControlAs<ui::COption>(skin::CONTROL_SET_TERMS_PRECISE);
    ziNextDay = window.FindControlAs<ui::COption>(skin::CONTROL_SET_ZI_NEXT_DAY);
    ziSameDay = window.FindControlAs<ui::COption>(skin::CONTROL_SET_ZI_SAME_DAY);
    ziSplit = window.FindControlAs<ui::COption>(skin::CONTROL_SET_ZI_SPLIT);
    warnings = window.FindControlAs<ui::COption>(skin::CONTROL_SET_WARNINGS);
    linePlace = window.FindControlAs<ui::COption>(skin::CONTROL_SET_LINE_PLACE);
    about = {window.FindControlAs<ui::CLabel>(skin::CONTROL_SET_ABOUT),
             window.FindControlAs<ui::CLabel>(skin::CONTROL_SET_ABOUT_PLACES),
             window.FindControlAs<ui::CLabel>(skin::CONTROL_SET_ABOUT_TERMS)};
}

void CSettingsPage::Select(ui::COption* option, bool selected) {
    if (option != nullptr) option->Selected(selected);
}

void CSettingsPage::Show(const QueryOptions& options) {
    showing = true;
    Select(options.chinaSummerTime  ? summerAlways
           : options.placeSummerTime ? summerPlace
                                     : summerNever,
           true);
    Select(options.terms == TermSource::TERMS_PRECISE ? termsPrecise : termsFormula, true);
    Select(options.ziHour == ZiHourSchool::ZI_SAME_DAY ? ziSameDay
           : options.ziHour == ZiHourSchool::ZI_SPLIT  ? ziSplit
                                                       : ziNextDay,
           true);
    Select(warnings, options.warnings);
    Select(linePlace, options.linePlace);
    showing = false;
    std::u16string placeText;
    if (options.longitude) {
        placeText = Utf8ToUtf16(std::to_string(*options.longitude));
        while (placeText.size() > 1 && placeText.back() == u'0') placeText.pop_back();
        if (!placeText.empty() && placeText.back() == u'.') placeText.pop_back();
    } else if (options.place != nullptr) {
        placeText = PlaceDisplayName(*options.place);
    }
    if (place != nullptr) place->SetText(placeText);
    if (placeNote != nullptr) placeNote->SetText(ReadBirthplace(placeText).note);
    const std::array<std::string, 3> lines = WindowAboutLines();
    for (size_t i = 0; i < about.size(); ++i) {
        if (about[i] != nullptr) about[i]->SetText(Utf8ToUtf16(lines[i]));
    }
}

bool CSettingsPage::OnSelectChanged(const std::string& name, WindowSettings& settings, QueryOptions& options) {
    const auto is = [&name](const ui::COption* option) { return option != nullptr && option->Name() == name; };
    const bool known = is(summerPlace) || is(summerAlways) || is(summerNever) || is(termsFormula) ||
                       is(termsPrecise) || is(ziNextDay) || is(ziSameDay) || is(ziSplit) || is(warnings) ||
                       is(linePlace);
    if (!known || showing) return known;
    if (is(summerPlace) || is(summerAlways) || is(summerNever)) {
        settings.summerTime = is(summerAlways) ? SummerTimeRule::SUMMER_ALWAYS
                              : is(summerNever) ? SummerTimeRule::SUMMER_NEVER
                                                : SummerTimeRule::SUMMER_BY_PLACE;
        options.chinaSummerTime = settings.summerTime == SummerTimeRule::SUMMER_ALWAYS;
        options.placeSummerTime = settings.summerTime == SummerTimeRule::SUMMER_BY_PLACE;
    } else if (is(termsFormula) || is(termsPrecise)) {
        settings.terms = is(termsPrecise) ? TermSource::TERMS_PRECISE : TermSource::TERMS_FORMULA;
        options.terms = settings.terms;
    } else if (is(ziNextDay) || is(ziSameDay) || is(ziSplit)) {
        settings.ziHour = is(ziSameDay) ? ZiHourSchool::ZI_SAME_DAY
                          : is(ziSplit) ? ZiHourSchool::ZI_SPLIT
                                        : ZiHourSchool::ZI_NEXT_DAY;
        options.ziHour = settings.ziHour;
    } else if (is(linePlace)) {
        settings.linePlace = linePlace->IsSelected();
        options.linePlace = settings.linePlace;
    } else {
        settings.warnings = warnings->IsSelected();
        options.warnings = settings.warnings;
    }
    return true;
}

bool CSettingsPage::OnPlaceTyped(WindowSettings& settings, QueryOptions& options) {
    if (place == nullptr) return false;
    const BirthplaceReading reading = ReadBirthplace(place->Text());
    if (placeNote != nullptr) placeNote->SetText(reading.note);
    if (!reading.accepted) return false;
    settings.place = reading.place != nullptr ? Trimmed(place->Text()) : std::u16string();
    settings.longitude = reading.longitude;
    options.place = reading.place;
    options.longitude = reading.longitude;
    return true;
}

void CSettingsPage::OfferPlaces() {
    if (placesOffered || place == nullptr) return;
    placesOffered = true;
    std::vector<std::u16string> names;
    names.reserve(PlaceRecords().size());
    for (const PlaceRecord& record : PlaceRecords()) {
        if (record.level == PLACE_COUNTRY && record.zone.empty()) continue;  // 美国 alone names no clock
        names.push_back(PlaceDisplayName(record));
        if (!record.englishName.empty()) names.emplace_back(record.englishName);  // New York
    }
    place->SetCompletions(std::move(names), ui::CompletionMode::COMPLETE_CONTAINS);
}

bool CSettingsPage::IsPlaceBox(const ui::CControl* control) const { return control != nullptr && control == place; }

}  // namespace tavrin
