// The chart as a picture (命盘): the pillar grid with the relations between its columns, the
// five elements as bars, the palaces as a strip, and the luck timeline with the annual pillars
// of one step. Laid out from a reading with its sheet, in window pixels at a scale, and painted
// through any painter; the same layout answers which step or year a point is on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartReading.h"
#include "toolkit/core/Painter.h"

namespace tavrin {

// The element colours of the picture, by Element (木 火 土 金 水), each at least 4.5:1 against
// PICTURE_BACKGROUND and against the current step's PICTURE_CURRENT_FILL.
inline constexpr std::array<ui::Argb, 5> PICTURE_ELEMENT_COLORS = {0xFF2E7D32u, 0xFFC62828u, 0xFF8D5A2Bu,
                                                                   0xFF8C6200u, 0xFF1565C0u};
inline constexpr ui::Argb PICTURE_BACKGROUND = 0xFFFEFEFEu;
inline constexpr ui::Argb PICTURE_TEXT = 0xFF202020u;
inline constexpr ui::Argb PICTURE_MUTED_TEXT = 0xFF595959u;  // labels: 7:1 on the background
inline constexpr ui::Argb PICTURE_CURRENT_FILL = 0xFFFFF4D6u;
inline constexpr ui::Argb PICTURE_SELECTION = 0xFF1565C0u;

// What the picture shows besides the chart.
struct PictureChoice {
    double scale = 1.0;   // window pixels a picture unit; 0.25..8 (outside: clamped)
    std::u16string title; // a band at the top with this text (the line as typed); none when empty
    // The luck step (0..7) whose annual pillars show and which is framed; outside 0..7 the
    // current step, else the first.
    int32_t step = -1;
    // The year (0..9) of that step that is framed; outside 0..9 the year of the clock's
    // reading when the step holds it, else none.
    int32_t year = -1;
    std::string fontName = "Arial";
    // The arrangement for a short, wide area: the relations listed beside the grid under the
    // elements and the palaces, the luck steps as one low row, and that row showing the
    // chosen step's years (after the step itself) instead of the steps when years is set.
    bool compact = false;
    bool years = false;
    // The years before the first step (起运前) shown and framed instead of a step's, when the
    // sheet has any. Without a chosen step they show by themselves while the clock's year is
    // among them.
    bool beforeLuck = false;
};

// Where a point of the picture is: on a luck step, on a year of the shown step, or on neither.
struct PictureHit {
    enum Kind { HIT_NONE, HIT_STEP, HIT_YEAR, HIT_BEFORE_LUCK };
    Kind kind = HIT_NONE;
    int32_t index = -1;  // 0..7 a step, 0..9 a year, -1 the years before the first step
    friend bool operator==(const PictureHit&, const PictureHit&) = default;
};

// The places of the picture's parts in window pixels, from the origin at (0, 0).
struct PictureLayout {
    ui::Size size;                          // the whole picture
    ui::Rect title;                         // empty without a title
    ui::Rect grid;                          // the pillar grid and its relation lanes
    ui::Rect elements;                      // the five-element bars
    ui::Rect palaces;                       // the palace strip
    ui::Rect relations;                     // compact: the relation list; else empty
    std::array<ui::Rect, 8> steps{};        // the luck cells (compact with years: the shown one)
    std::array<ui::Rect, 10> years{};       // the annual cells of the shown step (compact: on demand)
    ui::Rect beforeLuck;                    // the leading 起运前 cell; empty without such years
    int32_t step = 0;                       // the shown step, 0..7; -1 the years before it
    int32_t year = -1;                      // the framed year, 0..9; -1 none
};

// The layout of reading's picture. A reading without a sheet has a picture of size 0 × 0.
PictureLayout LayOutChartPicture(const ChartReading& reading, const PictureChoice& choice);

// Paints the picture with its top-left corner at origin. Nothing without a sheet.
void PaintChartPicture(ui::IPainter& painter, ui::Point origin, const ChartReading& reading,
                       const PictureChoice& choice);

// What point (relative to the picture's top-left corner) is on.
PictureHit HitChartPicture(const PictureLayout& layout, ui::Point point);

// The WCAG contrast ratio of two opaque colours (1..21).
double ContrastRatio(ui::Argb a, ui::Argb b);

void PrintTo(const PictureHit& hit, std::ostream* os);

}  // namespace tavrin
