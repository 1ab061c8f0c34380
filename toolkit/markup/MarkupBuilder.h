// Builds a control tree from DuiLib layout markup (duilib.xml), through one table from
// element name to what the element makes.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/Control.h"
#include "toolkit/core/Painter.h"
#include "toolkit/markup/WindowAttributes.h"

namespace tavrin::ui {

// Elements nested deeper than this fail the build (the markup is hostile or broken).
constexpr int MARKUP_DEPTH_LIMIT = 256;

enum class ElementKind { Window, Font, Default, Control };

struct MarkupElement {
    std::string_view name;  // case-sensitive
    ElementKind kind;
    std::unique_ptr<CControl> (*make)();  // controls only
};

// The whole vocabulary: <Window>, <Font>, <Default> and the controls.
std::span<const MarkupElement> MarkupElements();
// nullptr for an unknown name.
const MarkupElement* FindMarkupElement(std::string_view name);

enum class LayoutError { None, BadXml, NotWindow, UnknownElement, NoControl, TooDeep };

inline void PrintTo(LayoutError error, std::ostream* os) {
    constexpr const char* NAMES[] = {"None", "BadXml", "NotWindow", "UnknownElement", "NoControl",
                                     "TooDeep"};
    *os << NAMES[static_cast<int>(error)];
}

struct LayoutDocument {
    WindowAttributes window;
    std::vector<FontStyle> fonts;  // numbered from 0 in document order
    int defaultFont = -1;         // index into fonts; -1 when none says default="true"
    std::map<std::string, std::string> defaults;  // element name -> attribute list
    std::unique_ptr<CControl> root;
    // Unknown attributes, unknown image items, ignored elements; by name.
    std::vector<std::string> diagnostics;
};

struct LayoutBuild {
    LayoutError error = LayoutError::None;
    std::string message;  // what failed, for a test or a log
    LayoutDocument document;
    bool Ok() const { return error == LayoutError::None; }
};

// Parses UTF-8 markup. Never throws; every failure is in the answer.
LayoutBuild BuildLayout(std::span<const unsigned char> xml);
LayoutBuild BuildLayout(std::string_view xml);

// Applies a <Default> attribute list to a control; unknown names go to `diagnostics`.
void ApplyAttributeList(CControl& control, std::string_view elementName, std::string_view list,
                        std::vector<std::string>& diagnostics);

}  // namespace tavrin::ui
