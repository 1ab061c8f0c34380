// The relations among the four pillars of a chart: of their stems and of their branches.
//
// Source: the classic tables as 三命通会 gives them.
// Stems: 五合 甲己 乙庚 丙辛 丁壬 戊癸; 相冲 甲庚 乙辛 丙壬 丁癸 (戊 and 己 clash with none); 相克 the
// other pairs where one controls the other with the same yin or yang: 甲戊 乙己 丙庚 丁辛 戊壬 己癸.
// Branches: 六合 子丑 寅亥 卯戌 辰酉 巳申 午未; 三合 申子辰 亥卯未 寅午戌 巳酉丑, and 半合 two of a
// 三合 with its middle branch (子 卯 午 酉), when the third is not there; 三会 寅卯辰 巳午未 申酉戌
// 亥子丑; 暗合 寅丑 午亥 卯申 (their main qi 甲己 丁壬 乙庚 combine); 拱合 the two ends of a 三合
// without its middle (申辰 亥未 寅戌 巳丑); 六冲 branches six apart; 三刑 寅巳申 and 丑戌未 all three, 相刑 two of them or 子卯; 自刑
// the same branch of 辰 午 酉 亥 twice; 六害 子未 丑午 寅巳 卯辰 申亥 酉戌; 相破 子酉 卯午 辰丑 未戌
// 寅亥 巳申.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// In the order the sheet lists them: the stems' two first, then the branches'.
enum class RelationKind : int32_t {
    RELATION_STEM_COMBINE = 0,   // 五合
    RELATION_STEM_CLASH = 1,     // 相冲
    RELATION_STEM_CONTROL = 2,   // 相克: one stem controls the other, both yang or both yin, not a 相冲
    RELATION_SIX_COMBINE = 3,    // 六合
    RELATION_HIDDEN_COMBINE = 4, // 暗合: the main qi of the two branches combine (寅丑 午亥 卯申)
    RELATION_THREE_COMBINE = 5,  // 三合
    RELATION_HALF_COMBINE = 6,   // 半合
    RELATION_ARCH_COMBINE = 7,   // 拱合: the two ends of a 三合 without its middle (申辰 拱子)
    RELATION_THREE_MEETING = 8,  // 三会
    RELATION_SIX_CLASH = 9,      // 六冲
    RELATION_THREE_PUNISH = 10,  // 三刑: all three branches of 寅巳申 or 丑戌未
    RELATION_PUNISH = 11,        // 相刑: two of them, or 子卯
    RELATION_SELF_PUNISH = 12,   // 自刑
    RELATION_HARM = 13,          // 六害
    RELATION_BREAK = 14,         // 相破
};
constexpr int32_t RELATION_KIND_COUNT = 15;

// 五合 相冲 相克 六合 暗合 三合 半合 拱合 三会 六冲 三刑 相刑 自刑 六害 相破, by RelationKind.
extern const std::array<std::u16string_view, RELATION_KIND_COUNT> RELATION_NAMES;

// 年 月 日 时: the pillars 0..3 as relations name them.
extern const std::array<std::u16string_view, 4> PILLAR_SHORT_NAMES;

// One relation: its kind and the two or three pillars (0 year .. 3 hour, ascending) it ties.
struct PillarRelation {
    RelationKind kind = RelationKind::RELATION_STEM_COMBINE;
    int32_t count = 0;  // 2 or 3
    std::array<int32_t, 3> pillars{-1, -1, -1};

    bool IsStemRelation() const { return kind <= RelationKind::RELATION_STEM_CONTROL; }
    bool operator==(const PillarRelation&) const = default;
};

// The kinds (bit k for RelationKind k) that tie two pillars (sexagenary indices 0..60) as a
// pair: of their stems and of their branches; the three-branch kinds never.
uint32_t PairRelationKinds(int32_t a, int32_t b);

// Every relation among the pillars (sexagenary indices 0..60, year, month, day, hour): the
// stems' in kind order, then the branches', within a kind by the pillars they tie. A 三合 or
// 三刑 found leaves out the 半合, 拱合 or 相刑 pairs inside it.
std::vector<PillarRelation> FindPillarRelations(const std::array<int32_t, 4>& pillars);

// The relation's characters in the order the tables write them, whatever pillars they stand
// on: 寅巳申 (三刑), 寅卯辰 (三会), 寅亥 (六合), 申子辰 (三合), 辰丑 (相破), 甲己 (五合).
std::u16string RelationChars(const PillarRelation& relation, const std::array<int32_t, 4>& pillars);

// "丙辛五合（年月）", "申子辰三合（年月日）": RelationChars, the kind, the pillars (in pillar order).
std::u16string RelationText(const PillarRelation& relation, const std::array<int32_t, 4>& pillars);

void PrintTo(const PillarRelation& relation, std::ostream* os);

}  // namespace tavrin
