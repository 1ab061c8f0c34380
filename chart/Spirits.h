// The spirits (神煞) marked on the four pillars of a chart.
//
// Source: 三命通会 (卷三), with one base for each spirit as the schools differ on it:
// - by the day stem: 天乙贵人 (甲戊庚 丑未, 乙己 子申, 丙丁 亥酉, 辛 寅午, 壬癸 卯巳), 文昌贵人 (甲巳
//   乙午 丙申 丁酉 戊申 己酉 庚亥 辛子 壬寅 癸卯), 禄神 (the stem's 临官: 甲寅 乙卯 丙戊巳 丁己午 庚申
//   辛酉 壬亥 癸子), 羊刃 (yang stems only, their 帝旺: 甲卯 丙戊午 庚酉 壬子), 太极贵人 (甲乙 子午,
//   丙丁 卯酉, 戊己 辰戌丑未, 庚辛 寅亥, 壬癸 巳申), 金舆 (two branches past the 禄: 甲辰 乙巳 丙戊未
//   丁己申 庚戌 辛亥 壬丑 癸寅);
// - by the year branch and by the day branch, from its 三合 group 申子辰 / 寅午戌 / 巳酉丑 / 亥卯未:
//   驿马 寅 申 亥 巳, 桃花 酉 卯 午 子, 华盖 辰 戌 丑 未, 将星 子 午 酉 卯, 劫煞 巳 亥 寅 申, 亡神 亥 巳
//   申 寅;
// - by the year branch, from its 三会 group 亥子丑 / 寅卯辰 / 巳午未 / 申酉戌: 孤辰 寅 巳 申 亥, 寡宿
//   戌 丑 辰 未; 红鸾 counted back from 卯 for 子 (子卯 丑寅 寅丑 ...), 天喜 the branch opposite it;
// - by the month branch: 天德贵人 (寅丁 卯申 辰壬 巳辛 午亥 未甲 申癸 酉寅 戌丙 亥乙 子巳 丑庚, a
//   stem or a branch), 月德贵人 (寅午戌 丙, 申子辰 壬, 亥卯未 甲, 巳酉丑 庚);
// - by the day pillar: 魁罡 (庚辰 壬辰 戊戌 庚戌), on the day pillar.
// And the further ones a professional sheet shows (the usual modern tables):
// - by the month branch: 天德合 (the stem combining with 天德's stem, or the branch in 六合 with its
//   branch: 寅壬 卯巳 辰丁 巳丙 午寅 未己 申戊 酉亥 戌辛 亥庚 子申 丑乙), 月德合 (the stem combining
//   with 月德: 寅午戌 辛, 申子辰 丁, 亥卯未 己, 巳酉丑 乙), 天医 (the branch before the month's);
// - by the day stem: 国印 (甲戌 乙亥 丙丑 丁寅 戊丑 己寅 庚辰 辛巳 壬未 癸申), 福星 (甲丙 寅子, 乙癸 丑卯,
//   戊申 己未 丁亥 庚午 辛巳 壬辰), 学堂 (the stem's 长生: 甲亥 乙午 丙寅 丁酉 戊寅 己酉 庚巳 辛子 壬申
//   癸卯), 天厨 (甲巳 乙午 丙巳 丁午 戊申 己酉 庚亥 辛子 壬寅 癸卯), 红艳 (甲午 乙申 丙寅 丁未 戊辰 己辰
//   庚戌 辛酉 壬子 癸申), 飞刃 (the branch opposite a yang stem's 羊刃: 甲酉 丙子 戊子 庚卯 壬午);
// - by the year branch and the day branch: 灾煞 (opposite the 将星: 申子辰 午, 巳酉丑 卯, 寅午戌 子,
//   亥卯未 酉);
// - by the day pillar: 阴差阳错 (丙子 丁丑 戊寅 辛卯 壬辰 癸巳 丙午 丁未 戊申 辛酉 壬戌 癸亥), 十恶大败
//   (甲辰 乙巳 丙申 丁亥 戊戌 己丑 庚辰 辛巳 壬申 癸亥), 孤鸾 (甲寅 乙巳 丙午 丁巳 戊午 戊申 辛亥 壬子),
//   金神 (乙丑 己巳 癸酉, on the day or the hour pillar), 天赦 (spring months 寅卯辰 戊寅, summer 甲午,
//   autumn 戊申, winter 甲子).
// And by the year, the season and the day stem (the common modern tables):
// - 词馆 by the day stem, its branch only (甲寅 乙卯 丙巳 丁午 戊巳 己午 庚申 辛酉 壬亥 癸戌; the
//   classical table names whole pillars, 甲见庚寅 ..., which is not asked for here);
// - 元辰 by the year branch: a yang year's man or a yin year's woman, the branch after the one
//   opposite the year's (子年未); a yin year's man or a yang year's woman, the branch before it
//   (子年巳); 勾绞 the third branch before and after the year's (子年卯 酉: which is 勾 and which
//   绞 turns on the same polarity and gender);
// - 天罗地网 by the element of the year's 纳音: fire, 戌 or 亥 (天罗); water and earth, 辰 or 巳
//   (地网); metal and wood, none;
// - 童子 on the day and hour pillars only: born in spring or autumn (寅卯辰, 申酉戌 months), 寅 or
//   子; in winter or summer, 卯 未 or 辰; and by the year's 纳音, metal or wood 午 or 卯, water or
//   fire 酉 or 戌, earth 辰 or 巳.
// A spirit stands on every pillar, its base's own included, whose branch (or stem, for the
// stems of 天德 and 月德) it names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "chart/Gender.h"

namespace tavrin {

enum class Spirit : int32_t {
    SPIRIT_TIAN_YI = 0,    // 天乙贵人
    SPIRIT_WEN_CHANG = 1,  // 文昌贵人
    SPIRIT_LU_SHEN = 2,    // 禄神
    SPIRIT_YANG_REN = 3,   // 羊刃
    SPIRIT_TAI_JI = 4,     // 太极贵人
    SPIRIT_JIN_YU = 5,     // 金舆
    SPIRIT_YI_MA = 6,      // 驿马
    SPIRIT_TAO_HUA = 7,    // 桃花
    SPIRIT_HUA_GAI = 8,    // 华盖
    SPIRIT_JIANG_XING = 9, // 将星
    SPIRIT_JIE_SHA = 10,   // 劫煞
    SPIRIT_WANG_SHEN = 11, // 亡神
    SPIRIT_GU_CHEN = 12,   // 孤辰
    SPIRIT_GUA_SU = 13,    // 寡宿
    SPIRIT_HONG_LUAN = 14, // 红鸾
    SPIRIT_TIAN_XI = 15,   // 天喜
    SPIRIT_TIAN_DE = 16,   // 天德贵人
    SPIRIT_YUE_DE = 17,    // 月德贵人
    SPIRIT_KUI_GANG = 18,  // 魁罡
    SPIRIT_TIAN_DE_HE = 19,   // 天德合
    SPIRIT_YUE_DE_HE = 20,    // 月德合
    SPIRIT_TIAN_YI_DOCTOR = 21,  // 天医
    SPIRIT_GUO_YIN = 22,      // 国印贵人
    SPIRIT_FU_XING = 23,      // 福星贵人
    SPIRIT_XUE_TANG = 24,     // 学堂
    SPIRIT_TIAN_CHU = 25,     // 天厨贵人
    SPIRIT_HONG_YAN = 26,     // 红艳
    SPIRIT_FEI_REN = 27,      // 飞刃
    SPIRIT_ZAI_SHA = 28,      // 灾煞
    SPIRIT_YIN_CHA_YANG_CUO = 29,  // 阴差阳错
    SPIRIT_SHI_E_DA_BAI = 30, // 十恶大败
    SPIRIT_GU_LUAN = 31,      // 孤鸾
    SPIRIT_JIN_SHEN = 32,     // 金神
    SPIRIT_TIAN_SHE = 33,     // 天赦
    SPIRIT_CI_GUAN = 34,      // 词馆
    SPIRIT_YUAN_CHEN = 35,    // 元辰
    SPIRIT_GOU_JIAO = 36,     // 勾绞
    SPIRIT_TIAN_LUO_DI_WANG = 37,  // 天罗地网
    SPIRIT_TONG_ZI = 38,      // 童子
};
constexpr int32_t SPIRIT_COUNT = 39;

// By Spirit: 天乙贵人 文昌贵人 禄神 羊刃 太极贵人 金舆 驿马 桃花 华盖 将星 劫煞 亡神 孤辰 寡宿 红鸾 天喜
// 天德贵人 月德贵人 魁罡 天德合 月德合 天医 国印贵人 福星贵人 学堂 天厨贵人 红艳 飞刃 灾煞 阴差阳错 十恶大败
// 孤鸾 金神 天赦 词馆 元辰 勾绞 天罗地网 童子.
extern const std::array<std::u16string_view, SPIRIT_COUNT> SPIRIT_NAMES;

// What a spirit is read from.
enum class SpiritBase : int32_t {
    SPIRIT_BASE_DAY_STEM = 0,
    SPIRIT_BASE_YEAR_AND_DAY_BRANCH = 1,
    SPIRIT_BASE_YEAR_BRANCH = 2,
    SPIRIT_BASE_MONTH_BRANCH = 3,
    SPIRIT_BASE_DAY_PILLAR = 4,
    SPIRIT_BASE_DAY_AND_HOUR_PILLAR = 5,  // 金神: the day or the hour pillar itself
    SPIRIT_BASE_DAY_PILLAR_BY_SEASON = 6, // 天赦: the day pillar in the month's season
    SPIRIT_BASE_YEAR_BRANCH_AND_GENDER = 7,  // 元辰 勾绞: the year branch, its polarity and the gender
    SPIRIT_BASE_YEAR_NAYIN = 8,           // 天罗地网: the element of the year's 纳音
    SPIRIT_BASE_SEASON_AND_YEAR_NAYIN = 9,  // 童子: the month's season, or the year's 纳音
};
SpiritBase SpiritBaseOf(Spirit spirit);

// The spirits on one pillar, bit s for Spirit s.
using SpiritSet = uint64_t;
static_assert(SPIRIT_COUNT <= 64, "a spirit set holds every spirit");
constexpr bool HasSpirit(SpiritSet set, Spirit s) { return (set >> static_cast<int32_t>(s)) & 1u; }

// The spirits standing on each of the four pillars (sexagenary indices 0..60: year, month,
// day, hour) of a birth of gender (元辰 and 勾绞 turn on it and on the year's polarity).
std::array<SpiritSet, 4> FindSpirits(const std::array<int32_t, 4>& pillars, Gender gender);

std::u16string_view SpiritName(Spirit spirit);

// Where the spirit standing on pillar at (0 year .. 3 hour) of pillars is read from, as the
// sheet writes it beside the name: 年 月 日 时, two of them when both give it (年日: 驿马 of the
// year's branch and of the day's; 月年: 童子 by the season and by the year's 纳音). The spirit is one FindSpirits
// puts there; empty for at outside 0..3.
std::u16string_view SpiritBaseChars(Spirit spirit, const std::array<int32_t, 4>& pillars, size_t at);

}  // namespace tavrin
