// The window's settings page: the birthplace (a name from the place table, with completion, or
// a longitude), summer time, the term source, the 子时 school and the warnings, each choice
// applied to the queries at once and kept in the settings; the history's clearing; the About
// line.
#pragma once

#include <array>
#include <string>

#include "app/QueryFlow.h"
#include "app/window/WindowSettings.h"
#include "toolkit/window/WindowImplBase.h"

namespace tavrin::ui {
class CEdit;
class CLabel;
class COption;
}  // namespace tavrin::ui

namespace tavrin {

// What the birthplace box holds, read: none, a longitude, a place, or a message (a name that
// names no single place, a longitude outside -180..180).
struct BirthplaceReading {
    bool accepted = false;  // false: keep what was in effect, show note
    const PlaceRecord* place = nullptr;
    std::optional<double> longitude;
    std::u16string note;    // what the page says under the box
};
BirthplaceReading ReadBirthplace(std::u16string_view typed);

class CSettingsPage {
public:
    // Finds the page's controls in window's tree (each may be missing from a skin).
    void Attach(const ui::CWindowImplBase& window);
    // The page shows options, the ones in effect (the command line's included), and the About
    // line. Sends no notification that would count as a choice.
    void Show(const QueryOptions& options);
    // The selection of the option `name` changed: true when it is one of the page's, and then
    // settings and options follow it.
    bool OnSelectChanged(const std::string& name, WindowSettings& settings, QueryOptions& options);
    // The birthplace box changed: a reading that is accepted replaces the place and longitude
    // of settings and options; the note says what was understood. True when it was accepted.
    bool OnPlaceTyped(WindowSettings& settings, QueryOptions& options);
    // The place names the box completes, given once the page is first shown.
    void OfferPlaces();
    bool IsPlaceBox(const ui::CControl* control) const;

private:
    // Selects `option` without its notification counting as a choice.
    void Select(ui::COption* option, bool selected);

    ui::CEdit* place = nullptr;
    ui::CLabel* placeNote = nullptr;
    ui::COption* summerPlace = nullptr;
    ui::COption* summerAlways = nullptr;
    ui::COption* summerNever = nullptr;
    ui::COption* termsFormula = nullptr;
    ui::COption* termsPrecise = nullptr;
    ui::COption* ziNextDay = nullptr;
    ui::COption* ziSameDay = nullptr;
    ui::COption* ziSplit = nullptr;
    ui::COption* warnings = nullptr;
    ui::COption* linePlace = nullptr;
    std::array<ui::CLabel*, 3> about{};
    bool showing = false;  // Show is selecting: no choice is being made
    bool placesOffered = false;
};

// The text a longitude is shown with: 东经104.07° or 西经75.5°.
std::u16string LongitudeText(double degrees);

}  // namespace tavrin
