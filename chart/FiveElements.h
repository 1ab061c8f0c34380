// The five elements and the polarity of the ten stems and twelve branches.
//
// Stems count from 甲 = 0 to 癸 = 9, branches from 子 = 0 to 亥 = 11, as in STEM_NAMES and
// BRANCH_NAMES. Source: the classic assignments (甲乙木, 丙丁火, 戊己土, 庚辛金, 壬癸水; 寅卯木,
// 巳午火, 申酉金, 亥子水, 辰戌丑未土); yang are the stems 甲丙戊庚壬 and the branches 子寅辰午申戌,
// the even indices of both.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrin {

constexpr int32_t STEM_COUNT = 10;
constexpr int32_t BRANCH_COUNT = 12;

// In the order of the producing cycle: each element produces the next (木生火, 火生土, ...)
// and controls the one after that (木克土, 火克金, ...).
enum class Element : int32_t {
    ELEMENT_WOOD = 0,
    ELEMENT_FIRE = 1,
    ELEMENT_EARTH = 2,
    ELEMENT_METAL = 3,
    ELEMENT_WATER = 4,
};
constexpr int32_t ELEMENT_COUNT = 5;

// 木 火 土 金 水, by Element.
extern const std::array<std::u16string_view, ELEMENT_COUNT> ELEMENT_NAMES;

// The element of stem 0..9: two stems an element, 甲乙 木 .. 壬癸 水.
constexpr Element StemElement(int32_t stem) { return static_cast<Element>(stem / 2); }

// 子水 丑土 寅木 卯木 辰土 巳火 午火 未土 申金 酉金 戌土 亥水.
inline constexpr std::array<Element, BRANCH_COUNT> BRANCH_ELEMENTS = {
    Element::ELEMENT_WATER, Element::ELEMENT_EARTH, Element::ELEMENT_WOOD,  Element::ELEMENT_WOOD,
    Element::ELEMENT_EARTH, Element::ELEMENT_FIRE,  Element::ELEMENT_FIRE,  Element::ELEMENT_EARTH,
    Element::ELEMENT_METAL, Element::ELEMENT_METAL, Element::ELEMENT_EARTH, Element::ELEMENT_WATER};

// The element of branch 0..11.
constexpr Element BranchElement(int32_t branch) { return BRANCH_ELEMENTS[static_cast<size_t>(branch)]; }

constexpr bool IsYangStem(int32_t stem) { return stem % 2 == 0; }
constexpr bool IsYangBranch(int32_t branch) { return branch % 2 == 0; }

// The name of an element; empty for a value outside the five.
std::u16string_view ElementName(Element element);

// Steps from a to b along the producing cycle, 0..4: 0 the same element, 1 a produces b,
// 2 a controls b, 3 b controls a, 4 b produces a.
constexpr int32_t ElementStep(Element a, Element b) {
    return (static_cast<int32_t>(b) - static_cast<int32_t>(a) + ELEMENT_COUNT) % ELEMENT_COUNT;
}

}  // namespace tavrin
