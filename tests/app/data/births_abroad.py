#!/usr/bin/env python3
"""Writes BirthsAbroad.inc, the expected values of the births-abroad table in QueryFlowTest.cpp,
from sources outside the program: the UTC moment of each local birth from Python's zoneinfo
(Debian's tzdata), and the four pillars computed here on their own: the year and month from
that moment in Beijing time (UTC+8) against the closed term formula, the day and hour from the
true solar time at the city's longitude (UTC + 4 min per degree + the equation of time by
Smart's series, Meeus eq. 28.3; a few seconds off the program's ephemeris, so no birth of the
table lies within two minutes of a double hour's boundary or of a jie term, which the script
checks). Run once by hand; the output is kept beside it:
    python3 tests/app/data/births_abroad.py > tests/app/data/BirthsAbroad.inc
"""
import datetime
import math
import re
import sys
import zoneinfo

# name as a user writes it, zone (for zoneinfo), local y, m, d, h, mi, note
BIRTHS = [
    ("纽约", "America/New_York", 1990, 5, 1, 8, 0, "the issue's birth: summer time, UTC-4"),
    ("纽约", "America/New_York", 1990, 12, 25, 20, 30, "winter, UTC-5, the next day in Beijing"),
    ("纽约", "America/New_York", 1945, 7, 1, 10, 20, "war time of 1942-45"),
    ("纽约", "America/New_York", 2007, 11, 4, 1, 30, "the hour repeated in 2007: first pass, summer time"),
    ("芝加哥", "America/Chicago", 1975, 3, 10, 6, 40, "central time"),
    ("洛杉矶", "America/Los_Angeles", 1999, 12, 31, 23, 30, "New Year's Eve of 1999"),
    ("洛杉矶", "America/Los_Angeles", 2015, 8, 8, 14, 40, "Pacific summer time"),
    ("檀香山", "Pacific/Honolulu", 1935, 6, 1, 10, 10, "Hawaii's UTC-10:30 before 1947"),
    ("多伦多", "America/Toronto", 1985, 9, 20, 16, 20, "Toronto"),
    ("温哥华", "America/Vancouver", 1968, 2, 14, 5, 30, "Vancouver in winter"),
    ("温哥华", "America/Vancouver", 2020, 7, 4, 18, 20, "Vancouver in summer"),
    ("哈利法克斯", "America/Halifax", 1960, 10, 2, 9, 30, "Atlantic time"),
    ("圣约翰斯", "America/St_Johns", 1980, 8, 15, 12, 40, "Newfoundland, UTC-2:30 in summer"),
    ("墨西哥城", "America/Mexico_City", 2001, 6, 15, 4, 30, "Mexico City's summer time of 2001"),
    ("圣保罗", "America/Sao_Paulo", 1995, 1, 15, 15, 30, "southern summer time, UTC-2"),
    ("圣保罗", "America/Sao_Paulo", 2021, 1, 15, 15, 30, "no summer time after 2019"),
    ("布宜诺斯艾利斯", "America/Argentina/Buenos_Aires", 1978, 11, 11, 11, 11, "Buenos Aires"),
    ("圣地亚哥", "America/Santiago", 2010, 2, 27, 3, 20, "Santiago's southern summer"),
    ("伦敦", "Europe/London", 1941, 6, 22, 12, 0, "British double summer time, UTC+2"),
    ("伦敦", "Europe/London", 1970, 1, 5, 8, 20, "British standard time of 1968-71, UTC+1 in winter"),
    ("伦敦", "Europe/London", 1990, 3, 25, 1, 30, "the hour skipped in 1990"),
    ("伦敦", "Europe/London", 2000, 6, 1, 9, 0, "London in summer"),
    ("都柏林", "Europe/Dublin", 1915, 4, 4, 8, 30, "Dublin mean time, UTC-0:25:21"),
    ("都柏林", "Europe/Dublin", 2005, 12, 1, 12, 40, "Dublin in winter"),
    ("巴黎", "Europe/Paris", 1943, 3, 3, 3, 30, "Paris under German time"),
    ("巴黎", "Europe/Paris", 2019, 10, 27, 2, 30, "the hour repeated in 2019"),
    ("柏林", "Europe/Berlin", 1947, 6, 1, 12, 30, "Berlin's midsummer time of 1947, UTC+3"),
    ("柏林", "Europe/Berlin", 1989, 11, 9, 19, 0, "Berlin"),
    ("阿姆斯特丹", "Europe/Amsterdam", 1930, 7, 1, 12, 0, "Amsterdam summer time, UTC+1:20"),
    ("马德里", "Europe/Madrid", 1975, 11, 20, 4, 40, "Madrid"),
    ("罗马", "Europe/Rome", 1960, 8, 25, 20, 20, "Rome"),
    ("里斯本", "Europe/Lisbon", 1992, 6, 1, 9, 20, "Lisbon on central European time, 1992-96"),
    ("莫斯科", "Europe/Moscow", 2012, 6, 12, 12, 20, "Moscow's UTC+4 of 2011-14"),
    ("莫斯科", "Europe/Moscow", 1980, 1, 1, 0, 30, "Moscow in winter, the year's first hour"),
    ("开罗", "Africa/Cairo", 1988, 7, 7, 7, 40, "Cairo summer time"),
    ("约翰内斯堡", "Africa/Johannesburg", 1943, 1, 10, 10, 30, "South Africa's war summer time"),
    ("迪拜", "Asia/Dubai", 2003, 3, 3, 3, 50, "Dubai"),
    ("德黑兰", "Asia/Tehran", 2010, 6, 1, 12, 0, "Tehran summer time, UTC+4:30"),
    ("加尔各答", "Asia/Kolkata", 1984, 10, 31, 9, 20, "India, UTC+5:30"),
    ("加尔各答", "Asia/Kolkata", 1943, 5, 5, 5, 40, "India's war time, UTC+6:30"),
    ("加德满都", "Asia/Kathmandu", 1990, 9, 9, 9, 20, "Nepal, UTC+5:45"),
    ("曼谷", "Asia/Bangkok", 1997, 7, 1, 6, 20, "Bangkok"),
    ("雅加达", "Asia/Jakarta", 1960, 1, 20, 16, 40, "Jakarta, UTC+7:30 in 1960"),
    ("雅加达", "Asia/Jakarta", 2004, 12, 26, 8, 20, "Jakarta, UTC+7"),
    ("新加坡", "Asia/Singapore", 1965, 8, 9, 10, 20, "Singapore at UTC+7:30 before 1982"),
    ("新加坡", "Asia/Singapore", 1940, 2, 2, 2, 20, "Singapore at UTC+7:20 in 1940"),
    ("新加坡", "Asia/Singapore", 1995, 5, 5, 15, 20, "Singapore at UTC+8"),
    ("吉隆坡", "Asia/Kuala_Lumpur", 1957, 8, 31, 0, 20, "Kuala Lumpur at UTC+7:30"),
    ("吉隆坡", "Asia/Kuala_Lumpur", 1943, 3, 1, 12, 30, "Kuala Lumpur on Tokyo time, 1942-45"),
    ("吉隆坡", "Asia/Kuala_Lumpur", 1990, 10, 10, 10, 40, "Kuala Lumpur at UTC+8"),
    ("马尼拉", "Asia/Manila", 1978, 4, 1, 9, 20, "Manila summer time of 1978"),
    ("胡志明市", "Asia/Ho_Chi_Minh", 1970, 4, 30, 20, 30, "Saigon at UTC+8 in 1970"),
    ("胡志明市", "Asia/Ho_Chi_Minh", 2000, 4, 30, 20, 30, "Ho Chi Minh City at UTC+7"),
    ("首尔", "Asia/Seoul", 1988, 8, 1, 11, 20, "Seoul summer time of 1988"),
    ("首尔", "Asia/Seoul", 1955, 3, 3, 12, 0, "Seoul at UTC+8:30"),
    ("东京", "Asia/Tokyo", 1949, 7, 1, 12, 0, "Tokyo summer time of 1949"),
    ("东京", "Asia/Tokyo", 2011, 3, 11, 14, 40, "Tokyo"),
    ("珀斯", "Australia/Perth", 2008, 1, 1, 12, 0, "Perth summer time of 2006-09"),
    ("阿德莱德", "Australia/Adelaide", 1999, 1, 26, 12, 0, "Adelaide, UTC+10:30 in summer"),
    ("悉尼", "Australia/Sydney", 1988, 1, 26, 8, 30, "Sydney in summer, UTC+11"),
    ("悉尼", "Australia/Sydney", 2000, 9, 15, 19, 20, "Sydney's early summer time for the Olympics"),
    ("墨尔本", "Australia/Melbourne", 1970, 7, 1, 10, 40, "Melbourne in winter"),
    ("豪勋爵", "Australia/Lord_Howe", 2015, 12, 1, 12, 20, "Lord Howe's half-hour summer time"),
    ("奥克兰", "Pacific/Auckland", 1975, 12, 25, 10, 30, "Auckland in summer"),
    ("奥克兰", "Pacific/Auckland", 1940, 6, 1, 12, 20, "New Zealand at UTC+12 in 1940"),
    ("阿皮亚", "Pacific/Apia", 2011, 12, 30, 12, 0, "the day Samoa skipped"),
    ("阿皮亚", "Pacific/Apia", 2011, 12, 29, 12, 0, "Samoa's last day east of the date line"),
]

BASE = datetime.datetime(1970, 1, 1)


def reading(zone, local):
    """(kind, utc) as the program answers it: 0 outside / 1 inside summer time, 2 skipped
    (utc None), 3 repeated (its first pass)."""
    tz = zoneinfo.ZoneInfo(zone)
    found = []
    for fold in (0, 1):
        aware = local.replace(tzinfo=tz, fold=fold)
        utc = aware.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        back = utc.replace(tzinfo=datetime.timezone.utc).astimezone(tz).replace(tzinfo=None)
        if back == local and utc not in found:
            found.append(utc)
    if not found:
        return 2, None
    utc = min(found)
    if len(found) == 2:
        return 3, utc
    dst = utc.replace(tzinfo=datetime.timezone.utc).astimezone(tz).dst()
    return (1 if dst > datetime.timedelta(0) else 0), utc  # Dublin's negative summer time is none


# ---- Pillars, each from its own rule ------------------------------------------------------

STEMS = "甲乙丙丁戊己庚辛壬癸"
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"


def pillar(stem, branch):
    return STEMS[stem % 10] + BRANCHES[branch % 12]


def term_day(y, n):
    """The closed term formula: term n of year y as a 1-based fractional day of year y in
    Beijing time."""
    k = y - 100
    a = (365.2423112 - (k * 6.4e-14) * k) - k * 3.047e-08
    b = (a * y + n * 15.218427) + 1721050.71301
    t = (y * 0.0003 - 0.372781384) - n * 0.2617913325
    f = math.sin(t) * 1.945 - math.sin(t + t) * 0.01206
    g = 1.048994 - 2.583e-05 * y
    b2 = f * g + b
    p = (y * 2.313908653 - 0.439822951) - n * 3.0443
    j = math.sin(p) * -0.0018 + b2
    return (j - (datetime.date(y, 1, 1).toordinal() - 1)) - 1721425


def term_moment(y, n):
    return datetime.datetime(y, 1, 1) + datetime.timedelta(days=term_day(y, n) - 1)


def jie_terms_around(beijing):
    """Every jie term (odd n) from the year before to the year after, as (moment, month branch)."""
    out = []
    for y in (beijing.year - 1, beijing.year, beijing.year + 1):
        for m in range(1, 13):
            # the jie of Gregorian month m opens the month of branch 丑 (1) for January onward
            out.append((term_moment(y, 2 * m - 1), m % 12, y))
    return sorted(out)


def year_month_pillars(beijing):
    jie = [j for j in jie_terms_around(beijing) if j[0] <= beijing][-1]
    moment, branch, y = jie
    li_chun = term_moment(beijing.year, 3)
    year = beijing.year if beijing >= li_chun else beijing.year - 1
    year_stem = (year - 4) % 10
    # months from 寅 (branch 2): stem of 寅 month = year stem × 2 + 2
    months_from_yin = (branch - 2) % 12
    month_stem = (year_stem * 2 + 2 + months_from_yin) % 10
    return pillar((year - 4) % 10, (year - 4) % 12), pillar(month_stem, branch), [j[0] for j in jie_terms_around(beijing)]


def equation_of_time_minutes(utc):
    jd = (utc - datetime.datetime(2000, 1, 1, 12)).total_seconds() / 86400 + 2451545.0
    t = (jd - 2451545.0) / 36525
    l0 = math.radians(280.46646 + t * (36000.76983 + t * 0.0003032))
    m = math.radians(357.52911 + t * (35999.05029 - t * 0.0001537))
    e = 0.016708634 - t * (0.000042037 + t * 0.0000001267)
    eps = math.radians(23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60)
    yy = math.tan(eps / 2) ** 2
    v = (yy * math.sin(2 * l0) - 2 * e * math.sin(m) + 4 * e * yy * math.sin(m) * math.cos(2 * l0)
         - 0.5 * yy * yy * math.sin(4 * l0) - 1.25 * e * e * math.sin(2 * m))
    return math.degrees(v) * 4


def day_hour_pillars(solar):
    """Day and hour pillars of a true solar time; from 23:00 the next day's (the default)."""
    day = solar.date() + (datetime.timedelta(days=1) if solar.hour == 23 else datetime.timedelta(0))
    index = (10 + (day - datetime.date(1900, 1, 1)).days) % 60  # 1900-01-01 was 甲戌 (10)
    branch = ((solar.hour + 1) // 2) % 12
    hour_stem = (index % 10 * 2 + branch) % 10
    return pillar(index % 10, index % 12), pillar(hour_stem, branch)


def longitudes(inc):
    out = {}
    with open(inc, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\{u"([^"]*)", u"[^"]*", 0, -?\d+, PLACE_CITY, (-?[\d.]+), (-?[\d.]+), "([^"]*)"', line)
            if m:
                out[(m.group(1), m.group(4))] = float(m.group(2))
    return out


def main():
    problems = []
    lon = longitudes(sys.argv[1] if len(sys.argv) > 1 else "place/WorldPlaceData.inc")
    print("// Generated by tests/app/data/births_abroad.py from Python's zoneinfo (tzdata 2025b) and its")
    print("// own pillar rules; do not edit.")
    print("// place, zone, local y m d h mi, kind (0 outside, 1 inside, 2 skipped, 3 repeated), UTC y m d h mi s,")
    print("// year, month, day, hour pillars, note")
    for name, zone, y, mo, d, h, mi, note in BIRTHS:
        local = datetime.datetime(y, mo, d, h, mi)
        kind, utc = reading(zone, local)
        if utc is None:
            print(f'{{u"{name}", "{zone}", {{{y}, {mo}, {d}, {h}, {mi}}}, {kind}, {{0, 0, 0, 0, 0, 0}}, '
                  f'u"", u"", u"", u"", "{note}"}},')
            continue
        beijing = utc + datetime.timedelta(hours=8)
        year_p, month_p, jies = year_month_pillars(beijing)
        if min(abs((beijing - j).total_seconds()) for j in jies) < 600:
            problems.append(f"{name} {local}: within 10 minutes of a jie term")
        solar = utc + datetime.timedelta(minutes=lon[(name, zone)] * 4 + equation_of_time_minutes(utc))
        into_hour = (solar.hour % 2 * 60 + solar.minute + solar.second / 60 + 60) % 120
        if into_hour < 2 or into_hour > 118:
            problems.append(f"{name} {local}: true solar time {solar} within 2 minutes of a double hour's boundary")
        day_p, hour_p = day_hour_pillars(solar)
        print(f'{{u"{name}", "{zone}", {{{y}, {mo}, {d}, {h}, {mi}}}, {kind}, '
              f'{{{utc.year}, {utc.month}, {utc.day}, {utc.hour}, {utc.minute}, {utc.second}}}, '
              f'u"{year_p}", u"{month_p}", u"{day_p}", u"{hour_p}", "{note}"}},')
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
