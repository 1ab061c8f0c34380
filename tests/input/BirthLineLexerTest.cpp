#include <gtest/gtest.h>

#include "input/BirthLineLexer.h"
#include "tests/input/InputTestSupport.h"

namespace tavrin {
namespace {

using test::U16;
using Tokens = std::vector<std::string>;

TEST(BirthLineLexer, CutsTheVocabularyOfBirthDates) {
    struct Row {
        const char* input;
        Tokens expected;  // the end token is appended below
    };
    const Row rows[] = {
        {"张三 男 1992年12月3日19点",
         {"text \"张三\"", "gender (0)", "int 1992", "unit 年 (6)", "int 12", "unit 月 (4)",
          "int 3", "unit 日 (3)", "int 19", "unit 点 (2)"}},
        {"农历一九九二年腊月初八",
         {"calendar (1)", "numeral 一九九二 (1992)", "unit 年 (6)", "numeral 腊 (12)", "unit 月 (4)",
          "numeral 初八 (8)"}},
        {"庚午年辛巳月甲子日丙寅时",
         {"era 庚午 (6)", "unit 年 (6)", "era 辛巳 (17)", "unit 月 (4)", "era 甲子 (0)", "unit 日 (3)",
          "era 丙寅 (2)", "unit 时 (2)"}},
        {"晚上8点", {"unit 晚 (1)", "int 8", "unit 点 (2)"}},
        {"早上八点", {"unit 早 (0)", "numeral 八 (8)", "unit 点 (2)"}},
        {"晚子时", {"unit 晚 (1)", "branch 子 (0)", "unit 时 (2)"}},
        {"早8", {"unit 早 (0)", "int 8"}},
        {"晚８", {"text \"晚\"", "text \"８\""}},  // the 早/晚 digit test is ASCII only
        {"晚饭", {"text \"晚饭\""}},
        {"下午3点", {"unit 下 (1)", "int 3", "unit 点 (2)"}},
        {"上午", {"unit 上 (0)"}},
        {"中午", {"unit 中 (1)"}},
        {"下雨", {"text \"下雨\""}},
        {"子时", {"branch 子 (0)", "unit 时 (2)"}},
        {"寅月", {"branch 寅 (2)", "unit 月 (4)"}},
        {"子", {"text \"子\""}},
        {"王小明农历", {"text \"王小明\"", "calendar (1)"}},
        {"abc", {"text \"a\"", "text \"b\"", "text \"c\""}},
        {"(星期四)", {"text \"(星期四)\""}},
        {"12345678901", {"digits 12345678901 (0)"}},
        {"一九九零", {"text \"一九九零\""}},
        {"一九九零年", {"numeral 一九九零 (1990)", "unit 年 (6)"}},
        {"正月", {"numeral 正 (1)", "unit 月 (4)"}},
        {"冬月", {"numeral 冬 (11)", "unit 月 (4)"}},
        {"正午", {"text \"正午\""}},
        {"公历", {"calendar (0)"}},
        {"公司", {"text \"公司\""}},
        {"闰五月", {"unit 闰 (5)", "numeral 五 (5)", "unit 月 (4)"}},
        {"润", {"unit 润 (5)"}},
        {"男女乾坤", {"gender (0)", "gender (1)", "gender (0)", "gender (1)"}},
        {"生日", {"text \"生日\""}},
        {"甲丑", {"era 甲丑 (-1)"}},
        {"甲乙", {"text \"甲乙\""}},
        {"李甲子", {"text \"李\"", "era 甲子 (0)"}},
        {"李早上", {"text \"李\"", "unit 早 (0)"}},
        {"一\xE4\xB8\x80", {"text \"一一\""}},
        {"一一日", {"numeral 一一 (0)", "unit 日 (3)"}},
        {"十号", {"numeral 十 (10)", "unit 号 (3)"}},
        {"3点半", {"int 3", "unit 点 (2)", "unit 半 (9)"}},
        {"3点一刻", {"int 3", "unit 点 (2)", "numeral 一 (1)", "unit 刻 (10)"}},
        {"两点", {"numeral 两 (2)", "unit 点 (2)"}},
        {"傍晚", {"unit 傍 (1)"}},
        {"深夜11点", {"unit 深 (7)", "int 11", "unit 点 (2)"}},
        {"夜里", {"unit 夜 (7)"}},
        {"半夜", {"unit 半 (8)"}},
        {"午夜", {"unit 午 (8)"}},
        {"凌晨", {"unit 凌 (0)"}},
        {"夜子时", {"unit 夜 (1)", "branch 子 (0)", "unit 时 (2)"}},
        {"民国", {"unit 民 (11)"}},
        {"出生于深夜", {"text \"出生于\"", "unit 深 (7)"}},
        {"7:30pm", {"int 7", "text \":\"", "int 30", "unit p (1)"}},
        {"7 a.m.", {"int 7", "unit a (0)"}},
        {"Sam", {"text \"S\"", "text \"a\"", "text \"m\""}},
        {"pmx", {"text \"p\"", "text \"m\"", "text \"x\""}},
        {"農曆", {"calendar (1)"}},
        {"新历", {"calendar (0)"}},
        {"閏五月", {"unit 闰 (5)", "numeral 五 (5)", "unit 月 (4)"}},
        {"8點", {"int 8", "unit 点 (2)"}},
        {"王五", {"text \"王五\""}},
        {"四川成都", {"text \"四川成都\""}},
        {"第二胎", {"text \"第二胎\""}},
        {"8点三十", {"int 8", "unit 点 (2)", "numeral 三十 (30)"}},
        {"8点三十岁", {"int 8", "unit 点 (2)", "text \"三十岁\""}},
        {"二〇〇〇年", {"numeral 二〇〇〇 (2000)", "unit 年 (6)"}},
        {"【星期四】", {"text \"【星期四】\""}},
        {"「四」 [5]", {"text \"「四」\"", "text \"[5]\""}},
        {"(星期四", {"text \"(星期四\""}},
        {"", {}},
        {" \xE3\x80\x80\t", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        Tokens expected = row.expected;
        expected.push_back("end");
        EXPECT_EQ(test::TokensOf<CBirthLineLexer>(row.input), expected);
    }
}

TEST(BirthLineLexer, EveryUnitOutsideTheIdeographsStandsAlone) {
    // 0x4E00 (一) and 0x9FA5 bound the text run; units outside never join a text token.
    CBirthLineLexer lexer;
    EXPECT_EQ(test::Describe(test::CutTokens(lexer, u"李\u9FA5\u4E00月\u9FA4")),
              (Tokens{"text \"李\"", "text \"\xE9\xBE\xA5\"", "numeral 一 (1)", "unit 月 (4)", "text \"\xE9\xBE\xA4\"", "end"}));
}

}  // namespace
}  // namespace tavrin
