// The controls of the layout (duilib.xml) that code finds by name, each with the element the
// layout makes it from. The window, the demonstration window and the tests name them only here.
#pragma once

#include <string_view>

namespace tavrin::skin {

inline constexpr char CONTROL_LOGO[] = "logo";  // the title bar's icon
inline constexpr char CONTROL_CLOSE_BUTTON[] = "closebtn";
inline constexpr char CONTROL_MAXIMIZE_BUTTON[] = "maxbtn";
inline constexpr char CONTROL_RESTORE_BUTTON[] = "restorebtn";  // hidden until maximised
inline constexpr char CONTROL_MINIMIZE_BUTTON[] = "minbtn";
inline constexpr char CONTROL_INPUT[] = "txtInput";
inline constexpr char CONTROL_SEARCH_BUTTON[] = "btnSearch";
// One small line in the strip at the bottom, left of its buttons: how the last search read its
// line (晚上7点 → 19:00；…).
inline constexpr char CONTROL_READING[] = "txtReading";
inline constexpr char CONTROL_RESULT_TAB[] = "down_list";  // the tab option of page 0, selected at start
inline constexpr char CONTROL_HELP_TAB[] = "down_his";     // the tab option of page 1
inline constexpr char CONTROL_SHEET_TAB[] = "down_sheet";  // the tab option of page 2
inline constexpr char CONTROL_PAGES[] = "tab_main";
inline constexpr char CONTROL_RESULT[] = "txtPlan";
inline constexpr char CONTROL_HELP_BROWSER[] = "oneclick_browser";
inline constexpr char CONTROL_SHEET[] = "txtSheet";  // the sheet's text, read only; shown for a message
// Holds the picture of the chart the window adds to the sheet's page; hidden for a message.
inline constexpr char CONTROL_SHEET_PICTURE[] = "sheetPicture";
// The luck strip: one option per luck step, "luck0" .. "luck7", in the group "luck".
inline constexpr char CONTROL_LUCK_STEP_PREFIX[] = "luck";
constexpr int LUCK_STEP_CONTROLS = 8;
inline constexpr char CONTROL_LUCK_STEP_0[] = "luck0";
inline constexpr char CONTROL_LUCK_STEP_7[] = "luck7";
inline constexpr char CONTROL_SETTINGS_TAB[] = "down_set";  // the tab option of page 3
// The settings page: the birthplace (a name or a longitude) and what was found for it, the
// three choices of summer time, the two of the terms, the three 子时 schools, the warnings,
// the history's clearing and the About line.
inline constexpr char CONTROL_SET_PLACE[] = "setPlace";
inline constexpr char CONTROL_SET_PLACE_NOTE[] = "setPlaceNote";
inline constexpr char CONTROL_SET_SUMMER_PLACE[] = "setSummerPlace";
inline constexpr char CONTROL_SET_SUMMER_ALWAYS[] = "setSummerAlways";
inline constexpr char CONTROL_SET_SUMMER_NEVER[] = "setSummerNever";
inline constexpr char CONTROL_SET_TERMS_FORMULA[] = "setTermsFormula";
inline constexpr char CONTROL_SET_TERMS_PRECISE[] = "setTermsPrecise";
inline constexpr char CONTROL_SET_ZI_NEXT_DAY[] = "setZiNextDay";
inline constexpr char CONTROL_SET_ZI_SAME_DAY[] = "setZiSameDay";
inline constexpr char CONTROL_SET_ZI_SPLIT[] = "setZiSplit";
inline constexpr char CONTROL_SET_WARNINGS[] = "setWarnings";
inline constexpr char CONTROL_SET_LINE_PLACE[] = "setLinePlace";  // a place in the line corrects the clock
inline constexpr char CONTROL_SET_CLEAR_HISTORY[] = "setClearHistory";
inline constexpr char CONTROL_SET_ABOUT[] = "setAbout";  // then the place table's and the term table's sources
inline constexpr char CONTROL_SET_ABOUT_PLACES[] = "setAboutPlaces";
inline constexpr char CONTROL_SET_ABOUT_TERMS[] = "setAboutTerms";
// The strip at the bottom: the chart copied, saved as text or as an image, printed.
inline constexpr char CONTROL_COPY_BUTTON[] = "btnCopy";
inline constexpr char CONTROL_SAVE_TEXT_BUTTON[] = "btnSaveText";
inline constexpr char CONTROL_SAVE_IMAGE_BUTTON[] = "btnSaveImage";
inline constexpr char CONTROL_PRINT_BUTTON[] = "btnPrint";

// Pages of CONTROL_PAGES, from 0 in document order.
constexpr int PAGE_RESULT = 0;  // the result box
constexpr int PAGE_HELP = 1;    // the help page's browser
constexpr int PAGE_SHEET = 2;   // the sheet and its luck strip
constexpr int PAGE_SETTINGS = 3;

struct SkinControl {
    std::string_view name;
    std::string_view element;  // the layout's element name
};

// Every named control above.
inline constexpr SkinControl SKIN_CONTROLS[] = {
    {CONTROL_LOGO, "Button"},
    {CONTROL_CLOSE_BUTTON, "Button"}, {CONTROL_MAXIMIZE_BUTTON, "Button"},
    {CONTROL_RESTORE_BUTTON, "Button"}, {CONTROL_MINIMIZE_BUTTON, "Button"},
    {CONTROL_INPUT, "Edit"},          {CONTROL_SEARCH_BUTTON, "Button"},
    {CONTROL_READING, "Label"},
    {CONTROL_RESULT_TAB, "Option"},   {CONTROL_HELP_TAB, "Option"},
    {CONTROL_PAGES, "TabLayout"},     {CONTROL_RESULT, "RichEdit"},
    {CONTROL_HELP_BROWSER, "WebBrowser"}, {CONTROL_SHEET_TAB, "Option"},
    {CONTROL_SHEET, "RichEdit"},          {CONTROL_SHEET_PICTURE, "Container"},
    {CONTROL_LUCK_STEP_0, "Option"},
    {CONTROL_LUCK_STEP_7, "Option"},
    {CONTROL_SETTINGS_TAB, "Option"},   {CONTROL_SET_PLACE, "Edit"},
    {CONTROL_SET_PLACE_NOTE, "Label"},  {CONTROL_SET_SUMMER_PLACE, "Option"},
    {CONTROL_SET_SUMMER_ALWAYS, "Option"}, {CONTROL_SET_SUMMER_NEVER, "Option"},
    {CONTROL_SET_TERMS_FORMULA, "Option"}, {CONTROL_SET_TERMS_PRECISE, "Option"},
    {CONTROL_SET_ZI_NEXT_DAY, "Option"}, {CONTROL_SET_ZI_SAME_DAY, "Option"},
    {CONTROL_SET_ZI_SPLIT, "Option"},   {CONTROL_SET_WARNINGS, "Option"},
    {CONTROL_SET_LINE_PLACE, "Option"},
    {CONTROL_SET_CLEAR_HISTORY, "Button"}, {CONTROL_SET_ABOUT, "Label"},
    {CONTROL_SET_ABOUT_PLACES, "Label"}, {CONTROL_SET_ABOUT_TERMS, "Label"},
    {CONTROL_COPY_BUTTON, "Button"},    {CONTROL_SAVE_TEXT_BUTTON, "Button"},
    {CONTROL_SAVE_IMAGE_BUTTON, "Button"}, {CONTROL_PRINT_BUTTON, "Button"},
};

// The colours of the five elements in the sheet (木 火 土 金 水, opaque #AARRGGBB): green, red,
// brown, dark gold and blue, each at least 4.5:1 against the page's near-white (the chart's
// picture uses the same five).
inline constexpr unsigned SHEET_ELEMENT_COLORS[5] = {0xFF2E7D32u, 0xFFC62828u, 0xFF8D5A2Bu, 0xFF8C6200u, 0xFF1565C0u};

}  // namespace tavrin::skin
