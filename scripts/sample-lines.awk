# Deterministic variety of birth lines for the command line's measurements and comparisons:
# dates over the whole table, both genders, hours and minutes, and every form of the
# accepted-forms list in turn. Usage: awk -v n=COUNT -f scripts/sample-lines.awk
BEGIN {
  split("张三 李四 王五 赵六 钱七", names, " ")
  split("初一 初五 初十 十五 二十 廿三 廿九", lunarDays, " ")
  split("正 二 三 四 五 六 七 八 九 十 冬 腊", lunarMonths, " ")
  split("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥", branches, " ")
  split("庚午年辛巳月甲子日丙寅时 甲子年丙寅月甲子日甲子时 庚午年辛巳月甲子日", pillars, " ")
  for (i = 0; i < n; i++) {
    y = 1901 + (i * 7) % 149; m = 1 + (i * 5) % 12; d = 1 + (i * 11) % 28
    h = (i * 13) % 24; mi = (i * 17) % 60
    name = names[1 + i % 5]; g = (i % 2) ? "女" : "男"
    form = i % 20
    if (form < 4)       printf "%s %s %d年%d月%d日%d点\n", name, g, y, m, d, h
    else if (form < 6)  printf "%s %s %d年%d月%d日%d点%d分\n", name, g, y, m, d, h, mi
    else if (form == 6) printf "%d-%d-%d %d:%02d\n", y, m, d, h, mi
    else if (form == 7) printf "%d%02d%02d%02d\n", y, m, d, h
    else if (form == 8) printf "%d%02d%02d\n", y, m, d
    else if (form == 9) printf "%02d年%d月%d日 %s\n", y % 100, m, d, g
    else if (form == 10) printf "%d月%d日\n", m, d
    else if (form == 11) printf "%d年%d月%d日下午%d点\n", y, m, d, 1 + h % 11
    else if (form == 12) printf "%d年%d月%d日%s时\n", y, m, d, branches[1 + i % 12]
    else if (form == 13) printf "农历%d年%s月%s %s\n", y, lunarMonths[1 + i % 12], lunarDays[1 + i % 7], g
    else if (form == 14) printf "%s %d年%d月%d日\n", name, y, m, d
    else if (form == 15) printf "%d %d %d %d\n", y % 100, m, d, h
    else if (form == 16) printf "%s\n", pillars[1 + i % 3]
    else if (form == 17) printf "%s 女 出生于 %d年%d月%d日\n", name, y, m, d
    else if (form == 18) printf "%d年%d月%d日\n", 1850 + i % 40, m, d
    else                printf "不是日期 %d\n", i
  }
}
