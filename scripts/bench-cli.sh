#!/usr/bin/env bash
# Measures tavrin-cli's batch mode: generates 100,000 varied lines (every accepted form, some
# lines that give a message), charts them in one process and prints lines per second.
# Target: at least 300,000 lines/s. Builds build/app/cli/tavrin-cli first unless CLI is set.
# Usage: scripts/bench-cli.sh [line-count [tavrin-cli options...]]   (default 100000 lines)
#   e.g. scripts/bench-cli.sh 100000 --jobs 1     (one thread)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
shift || true

cli=${CLI:-build/app/cli/tavrin-cli}
if [ -z "${CLI:-}" ]; then
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_QT=OFF >/dev/null
  fi
  cmake --build build --target tavrin-cli --parallel >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deterministic variety: dates over the whole table, both genders, hours and minutes, and
# every form of the accepted-forms list in turn.
awk -v n="$count" 'BEGIN {
  split("张三 李四 王五 赵六 钱七", names, " ")
  split("初一 初五 初十 十五 二十 廿三 三十", lunarDays, " ")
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
}' > "$work/lines.txt"

best=""
for run in 1 2 3; do
  start=$(date +%s%N)
  "$cli" --now "2026-12-17 12:00:00" "$@" < "$work/lines.txt" > "$work/out.txt" || true
  end=$(date +%s%N)
  ns=$((end - start))
  if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
records=$(grep -c '^公历：' "$work/out.txt" || true)
awk -v n="$count" -v ns="$best" -v charts="$records" 'BEGIN {
  printf "%d lines (%d charts) in %.3f s: %.0f lines/s (best of 3)\n", n, charts, ns / 1e9, n / (ns / 1e9)
}'
