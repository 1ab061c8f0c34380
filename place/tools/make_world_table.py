#!/usr/bin/env python3
"""Writes the world's places (place/WorldPlaceData.inc) and the clocks of their time zones
(chart/ZoneClockData.inc).

Usage: make_world_table.py NAMES_TSV ZONEINFO_DIR PLACE_INC ZONE_INC
(make-world-table.sh builds world_names.cpp against ICU and passes its output as NAMES_TSV).

Places: every canonical location zone of ICU with its exemplar city in simplified and
traditional Chinese and in English, at the zone's point of tzdata's zone1970.tab (zone.tab for
the zones zone1970.tab folds into another), under its country with ICU's region names; the zones
of China, Hong Kong, Macau and Taiwan are left out (the place table has their places). Clocks:
each zone's UTC offset and summer-time flag (a clock ahead of standard time) from 1900 to 2050 as
the zoneinfo files give them
(zdump), the transitions up to the zone's last change of rule and the recurring rule of the
file's footer after it.
"""
import datetime
import os
import re
import subprocess
import sys
import zoneinfo

FIRST_YEAR, END_YEAR = 1900, 2051  # transitions in [FIRST_YEAR-01-01, END_YEAR-01-01) UTC
CHINA_REGIONS = {"CN", "HK", "MO", "TW"}
# The zones whose clocks the place table's own places follow.
CHINA_ZONES = ["Asia/Shanghai", "Asia/Hong_Kong", "Asia/Macau", "Asia/Taipei"]
EPOCH = datetime.datetime(1970, 1, 1)


def fail(message):
    sys.exit("make_world_table: " + message)


def read_links(zoneinfo):
    links = {}
    with open(os.path.join(zoneinfo, "tzdata.zi"), encoding="utf-8") as f:
        version = f.readline().split()[-1]
        for line in f:
            p = line.split()
            if p and p[0] == "L":
                links[p[2]] = p[1]
    return version, links


def iso6709(text):
    """+DDMM[SS]+DDDMM[SS] to (latitude, longitude) in degrees."""
    m = re.fullmatch(r"([+-])(\d{2})(\d{2})(\d{2})?([+-])(\d{3})(\d{2})(\d{2})?", text)
    if not m:
        fail("bad coordinates " + text)
    def degrees(sign, d, mi, s):
        v = int(d) + int(mi) / 60 + int(s or 0) / 3600
        return -v if sign == "-" else v
    return degrees(*m.group(1, 2, 3, 4)), degrees(*m.group(5, 6, 7, 8))


def read_order(zoneinfo):
    """The zones in zone.tab's order: by country, within one as the file lists them (geographic,
    the most populous area of a region first: America/New_York first of the United States)."""
    with open(os.path.join(zoneinfo, "zone.tab"), encoding="utf-8") as f:
        rows = [line.split("\t")[2].strip() for line in f if not line.startswith("#") and line.strip()]
    return {zone: i for i, zone in enumerate(rows)}


def read_points(zoneinfo):
    points = {}
    for name in ("zone.tab", "zone1970.tab"):  # zone1970.tab's point wins where both have one
        with open(os.path.join(zoneinfo, name), encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                p = line.rstrip("\n").split("\t")
                points[p[2]] = iso6709(p[1])
    return points


# ---- Transitions ---------------------------------------------------------------------------

ZDUMP = re.compile(r"^\S+\s+\w{3} (\w{3}) +(\d+) (\d\d):(\d\d):(\d\d) (\d+) UT = .* isdst=(\d) gmtoff=(-?\d+)$")
MONTHS = {m: i + 1 for i, m in enumerate("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split())}


def states(zone):
    """Every (utc seconds, offset seconds, summer) zdump prints for the zone in the range."""
    out = subprocess.run(["zdump", "-v", "-c", f"{FIRST_YEAR},{END_YEAR}", zone],
                         check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        m = ZDUMP.match(line)
        if not m:
            continue
        mon, day, h, mi, s, y, dst, off = m.groups()
        t = datetime.datetime(int(y), MONTHS[mon], int(day), int(h), int(mi), int(s))
        rows.append((int((t - EPOCH).total_seconds()), int(off), dst == "1"))
    # Summer time is a clock ahead of the zone's standard time: the "negative summer time" some
    # files record (Dublin's winter since 1971, Casablanca's Ramadan, Windhoek's winters) is not.
    tz = zoneinfo.ZoneInfo(zone)
    return [(t, off, dst and datetime.datetime.fromtimestamp(t, tz).dst() > datetime.timedelta(0))
            for t, off, dst in rows]


def transitions(zone):
    """(state before the range, [(utc, offset, summer)]) with only changes of offset or flag."""
    rows = states(zone)
    # The state at the range's start, as the file gives it (zdump prints only changes).
    start = datetime.datetime(FIRST_YEAR, 1, 1, tzinfo=datetime.timezone.utc).astimezone(
        zoneinfo.ZoneInfo(zone))
    initial = (int(start.utcoffset().total_seconds()), start.dst() > datetime.timedelta(0))
    changes = []
    last = initial
    for utc, off, dst in rows:
        if (off, dst) != last:
            changes.append((utc, off, dst))
            last = (off, dst)
    return initial, changes


# ---- The footer's rule ---------------------------------------------------------------------

def footer(zone, zoneinfo):
    with open(os.path.join(zoneinfo, zone), "rb") as f:
        return f.read().rstrip(b"\n").rsplit(b"\n", 1)[1].decode()


def parse_offset(text, i):
    m = re.compile(r"([+-]?)(\d+)(?::(\d+))?(?::(\d+))?").match(text, i)
    v = int(m.group(2)) * 3600 + int(m.group(3) or 0) * 60 + int(m.group(4) or 0)
    return (-v if m.group(1) == "-" else v), m.end()


def parse_name(text, i):
    if text[i] == "<":
        return text.index(">", i) + 1
    while i < len(text) and text[i].isalpha():
        i += 1
    return i


def parse_rule(text):
    """A POSIX TZ text with summer time as (std, dst, start, end) offsets in seconds east of UTC
    and (month, week, weekday, seconds) dates; None for one without summer time."""
    i = parse_name(text, 0)
    posix_std, i = parse_offset(text, i)
    if i == len(text):
        return None
    i = parse_name(text, i)
    dst = -posix_std + 3600
    if text[i] != ",":
        posix_dst, i = parse_offset(text, i)
        dst = -posix_dst
    dates = []
    for part in text[i + 1:].split(","):
        m = re.fullmatch(r"M(\d+)\.(\d)\.(\d)(?:/(.*))?", part)
        if not m:
            fail("rule form not handled: " + text)
        seconds = 7200
        if m.group(4) is not None:
            seconds, _ = parse_offset(m.group(4), 0)
        dates.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), seconds))
    return (-posix_std, dst, dates[0], dates[1])


def rule_day(year, month, week, weekday):
    first = datetime.date(year, month, 1)
    day = 1 + (weekday - (first.weekday() + 1) % 7) % 7 + 7 * (week - 1)
    length = ((datetime.date(year + month // 12, month % 12 + 1, 1)) - first).days
    while day > length:
        day -= 7
    return datetime.datetime(year, month, day)


def rule_transitions(rule):
    std, dst, start, end = rule
    out = []
    for year in range(FIRST_YEAR - 1, END_YEAR + 1):
        s = rule_day(year, *start[:3]) + datetime.timedelta(seconds=start[3] - std)
        e = rule_day(year, *end[:3]) + datetime.timedelta(seconds=end[3] - dst)
        out.append((int((s - EPOCH).total_seconds()), dst, dst > std))  # Dublin's is negative
        out.append((int((e - EPOCH).total_seconds()), std, False))
    lo = int((datetime.datetime(FIRST_YEAR, 1, 1) - EPOCH).total_seconds())
    hi = int((datetime.datetime(END_YEAR, 1, 1) - EPOCH).total_seconds())
    return sorted(t for t in out if lo <= t[0] < hi)


def split_at_rule(changes, rule):
    """The explicit changes and the first UTC second from which the rule alone gives the clock."""
    if rule is None:
        return changes, None
    made = set(rule_transitions(rule))
    k = len(changes)
    while k > 0 and changes[k - 1] in made:
        k -= 1
    rule_from = changes[k][0] if k < len(changes) else None
    if rule_from is None:
        return changes, None
    # Everything the rule makes from there on must be what the file says.
    later = [t for t in rule_transitions(rule) if t[0] >= rule_from]
    if later != changes[k:]:
        return changes, None
    return changes[:k], rule_from


# ---- Output --------------------------------------------------------------------------------

def cxx_string(text, prefix=""):
    return prefix + '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_zones(path, version, zones, zoneinfo, links):
    rules, rule_rows, zone_rows, transition_rows = [], {}, [], []
    for zone in zones:
        initial, changes = transitions(zone)
        rule = parse_rule(footer(zone, zoneinfo))
        explicit, rule_from = split_at_rule(changes, rule)
        rule_index = -1
        if rule_from is not None:
            if rule not in rule_rows:
                rule_rows[rule] = len(rules)
                rules.append(rule)
            rule_index = rule_rows[rule]
        zone_rows.append((zone, initial, len(transition_rows), len(explicit), rule_index, rule_from or 0))
        transition_rows.extend(explicit)
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated by place/tools/make-world-table.sh; do not edit.\n")
        f.write(f"// The UTC offsets and summer time of {len(zone_rows)} zones from {FIRST_YEAR} to "
                f"{END_YEAR - 1}, from the zoneinfo files of tzdata {version} (public domain).\n")
        f.write("// Transitions, packed (ZoneTransition): UTC seconds since 1970 x 2^19, plus (the offset east of\n"
                "// UTC from then on + 2^17) x 2, plus 1 for summer time.\n")
        f.write("constexpr int64_t ZONE_TRANSITIONS[] = {\n")
        packed = [t * (1 << 19) + (o + (1 << 17)) * 2 + int(d) for t, o, d in transition_rows]
        for i in range(0, len(packed), 8):
            f.write(",".join(str(p) for p in packed[i:i + 8]) + ",\n")
        f.write("};\n")
        f.write("// Recurring rules: standard and summer offsets; month, week (5: last), weekday (0: Sunday) and\n"
                "// local seconds of the day of the start of summer time, then of its end.\n")
        f.write("constexpr ZoneRule ZONE_RULES[] = {\n")
        for std, dst, s, e in rules:
            f.write(f"{{{std},{dst},{{{s[0]},{s[1]},{s[2]},{s[3]}}},{{{e[0]},{e[1]},{e[2]},{e[3]}}}}},\n")
        f.write("};\n")
        f.write("// id, offset and summer time before the first transition, first transition, transitions,\n"
                "// rule (-1: none), UTC second from which the rule gives the clock.\n")
        f.write("constexpr ZoneRecord ZONE_RECORDS[] = {\n")
        for zone, (off, dst), first, count, rule_index, rule_from in zone_rows:
            f.write(f"{{{cxx_string(zone)},{off},{int(dst)},{first},{count},{rule_index},{rule_from}}},\n")
        f.write("};\n")
        aliases = sorted((alias, target) for alias, target in links.items() if target in zones)
        f.write("// Other names of those zones (tzdata's links: Asia/Calcutta, US/Eastern), sorted: alias, zone.\n")
        f.write("constexpr ZoneAlias ZONE_ALIASES[] = {\n")
        for i in range(0, len(aliases), 3):
            f.write("".join(f"{{{cxx_string(a)},{cxx_string(t)}}}," for a, t in aliases[i:i + 3]) + "\n")
        f.write("};\n")
    return len(transition_rows), len(rules)


def write_places(path, version, countries, cities):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated by place/tools/make-world-table.sh; do not edit.\n")
        f.write(f"// ICU {version} (Unicode licence): exemplar cities of the time zones and region names;\n"
                "// tzdata's zone1970.tab and zone.tab (public domain): the zones' points; place/tools/extra_cities.tsv\n"
                "// with points and zones from npm city-timezones 1.3.4 (MIT): the cities no zone is named after.\n")
        f.write(f"// {len(countries)} countries and regions, then {len(cities)} cities, each under its country.\n")
        f.write("// name, short name, code, parent (a row of this list), level, longitude, latitude, zone,\n"
                "// traditional name, English name\n")
        for c in countries + cities:
            f.write("{" + ", ".join([cxx_string(c["name"], "u"), cxx_string(c["name"], "u"), "0", str(c["parent"]),
                                     c["level"], f"{c['lon']:.4f}", f"{c['lat']:.4f}", cxx_string(c["zone"]),
                                     cxx_string(c["hant"], "u"), cxx_string(c["en"], "u")]) + "},\n")


def read_extra_cities(tsv, city_map):
    """The cities of extra_cities.tsv with the point and zone of their most populous row in
    city-timezones' cityMap.json."""
    import json
    with open(city_map, encoding="utf-8") as f:
        rows = json.load(f)
    out = []
    with open(tsv, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            p = line.rstrip("\n").split("\t")
            hans, hant, en, iso = p[:4]
            key = p[4] if len(p) > 4 else en
            found = [r for r in rows if r["city_ascii"] == key and r["iso2"] == iso]
            if not found:
                fail(f"no row of {key} ({iso}) in city-timezones")
            best = max(found, key=lambda r: r["pop"])
            out.append((hans, hant, en, iso, best["lat"], best["lng"], best["timezone"]))
    return out


def china_names(inc):
    names = set()
    with open(inc, encoding="utf-8") as f:
        for line in f:
            names.update(re.findall(r'u"([^"]*)"', line)[:2])
    return names


def main():
    if len(sys.argv) != 8:
        fail("usage: make_world_table.py NAMES_TSV EXTRA_TSV CITY_MAP_JSON ZONEINFO_DIR CHINA_INC PLACE_INC ZONE_INC")
    names_tsv, extra_tsv, city_map, zoneinfo, china_inc, place_inc, zone_inc = sys.argv[1:]
    version, links = read_links(zoneinfo)
    points = read_points(zoneinfo)
    zones, regions = [], {}
    icu_version = "72"
    with open(names_tsv, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if p[0] == "zone":
                zones.append(p[1:])
            elif p[0] == "region":
                regions[p[1]] = p[2:]
            elif p[0] == "icu":
                icu_version = p[1]
    taken = china_names(china_inc)
    countries, cities, country_row, left_out = [], [], {}, []
    for icu_id, region, hans, hant, en in zones:
        if region in CHINA_REGIONS:
            continue
        zone = links.get(icu_id, icu_id)
        point = points.get(icu_id) or points.get(zone)  # a link keeps its own point (Arctic/Longyearbyen)
        if point is None:
            fail(f"no point for {icu_id} ({zone})")
        if region not in country_row:
            rh, rt, re_ = regions[region]
            if rh in taken:  # 黑山 is also a county of 辽宁: the country goes by its other name
                left_out.append(rh)
                rh = rt
            country_row[region] = len(countries)
            countries.append({"name": rh, "hant": rt, "en": re_, "parent": -1, "level": "PLACE_COUNTRY",
                              "lon": point[1], "lat": point[0], "zone": zone, "zones": set()})
        country = countries[country_row[region]]
        country["zones"].add(zone)
        if hans in taken or not re.search(r"[\u4e00-\u9fff]", hans):  # no Chinese name: Montreal
            left_out.append(hans)
            continue
        cities.append({"name": hans, "hant": hant, "en": en, "parent": country_row[region], "level": "PLACE_CITY",
                       "lon": point[1], "lat": point[0], "zone": zone})
    known = {c["name"] for c in cities} | {c["name"] for c in countries}
    for hans, hant, en, iso, lat, lng, tz in read_extra_cities(extra_tsv, city_map):
        if hans in taken or hans in known or iso not in country_row:
            fail(f"extra city {hans}: a name already known, or no country {iso}")
        zone = links.get(tz, tz)
        if not os.path.exists(os.path.join(zoneinfo, zone)):
            fail(f"extra city {hans}: no zone {zone}")
        cities.append({"name": hans, "hant": hant, "en": en, "parent": country_row[iso], "level": "PLACE_CITY",
                       "lon": lng, "lat": lat, "zone": zone, "icu": False})
        countries[country_row[iso]]["zones"].add(zone)
    order = read_order(zoneinfo)
    # ICU's cities in zone.tab's order, then the extra ones in the file's, within each country.
    cities.sort(key=lambda c: (c["parent"], order.get(c["zone"], len(order)) if c.get("icu", True) else len(order) + 1))
    for c in countries:  # a country of several zones names none of them
        if len(c["zones"]) > 1:
            c["zone"] = ""
    all_zones = sorted(set(CHINA_ZONES) | {c["zone"] for c in cities} | {c["zone"] for c in countries if c["zone"]})
    n_transitions, n_rules = write_zones(zone_inc, version, all_zones, zoneinfo, links)
    write_places(place_inc, icu_version, countries, cities)
    print(f"{len(countries)} countries, {len(cities)} cities, {len(all_zones)} zones, "
          f"{n_transitions} transitions, {n_rules} rules; left out (names of Chinese places or none in Chinese): "
          + " ".join(sorted(set(left_out))), file=sys.stderr)


if __name__ == "__main__":
    main()
