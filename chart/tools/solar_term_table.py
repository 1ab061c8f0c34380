#!/usr/bin/env python3
"""Computes the moment of every solar term from 1899's 大雪 to 2051's 立春 and writes the
table chart/SolarTermTable.inc, or with --equation-of-time the equation of time every four
days of 1900-2050 for chart/EquationOfTimeTable.inc; or checks a committed table against a
fresh computation.

A term is the moment the Sun's apparent geocentric ecliptic longitude (equinox and ecliptic
of date) reaches 15° × k: 春分 at 0°, 小寒 at 285°. The Sun's position comes from ERFA
(Debian liberfa-dev): eraEpv00 for the Earth and the Sun about the barycentre, one
light-time iteration for the Sun, eraAb for the annual aberration, eraEcm06 to the mean
ecliptic and equinox of date and eraNut00b for the nutation in longitude. The root is found
in Terrestrial Time; universal time is TT - ΔT with ΔT (TT - UT1) interpolated linearly in a
monthly table taken from Skyfield's bundled data (Debian python3-skyfield): the IERS daily
observations 1973-2023, before them the spline fit of Morrison, Stephenson, Hohenkerk and
Zawilski (2021) to the historical observations, after them Skyfield's smooth continuation
towards the long-term parabola. Beijing time is UT1 + 8 h (UTC and UT1 differ by less than
0.9 s since 1972; the table does not follow leap seconds).

The equation of time (apparent minus mean solar time) comes from the same apparent Sun: its
right ascension on the true equator and equinox of date (eraPnm06a) against Greenwich
apparent sidereal time (eraGst06 with the same matrix), so that the Sun's Greenwich hour
angle + 12 h - UT1 is the equation. It is sampled at 00:00 Beijing time every 4 days from
1899-12-28 to 2051-01-09; the program interpolates with a cubic through the four samples
around an instant, which stays within 0.02 s of the direct value.

The build never runs this script. Run it by hand after changing it:
    /usr/bin/python3 chart/tools/solar_term_table.py > chart/SolarTermTable.inc
    /usr/bin/python3 chart/tools/solar_term_table.py --equation-of-time > chart/EquationOfTimeTable.inc
and CI checks the committed tables:
    /usr/bin/python3 chart/tools/solar_term_table.py --check chart/SolarTermTable.inc
    /usr/bin/python3 chart/tools/solar_term_table.py --equation-of-time --check chart/EquationOfTimeTable.inc
"""

import argparse
import ctypes
import ctypes.util
import math
import re
import sys

from skyfield.api import load

TERM_NAMES = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
              "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
              "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"]

# The span: (year, term number 1..24) of the first and the last entry.
FIRST_TERM = (1899, 23)
LAST_TERM = (2051, 3)

DJ00 = 2451545.0             # J2000.0 as a Julian date
AULT = 499.004782            # light time for one astronomical unit, seconds (ERFA_AULT)
DAY_SECONDS = 86400.0
BEIJING_OFFSET_DAYS = 8.0 / 24.0
EPOCH_JD = 2415018.5         # 1899-12-30 00:00, the origin of the program's day count
CHECK_TOLERANCE_MS = 1       # a regenerated entry may differ from the committed one by this

Vec3 = ctypes.c_double * 3
Mat3 = Vec3 * 3
PosVel = Vec3 * 2


def load_erfa():
    name = ctypes.util.find_library("erfa") or "liberfa.so.1"
    lib = ctypes.CDLL(name)
    d = ctypes.c_double
    lib.eraEpv00.argtypes = [d, d, PosVel, PosVel]
    lib.eraEpv00.restype = ctypes.c_int
    lib.eraAb.argtypes = [Vec3, Vec3, d, d, Vec3]
    lib.eraAb.restype = None
    lib.eraEcm06.argtypes = [d, d, Mat3]
    lib.eraEcm06.restype = None
    lib.eraNut00b.argtypes = [d, d, ctypes.POINTER(d), ctypes.POINTER(d)]
    lib.eraNut00b.restype = None
    lib.eraPnm06a.argtypes = [d, d, Mat3]
    lib.eraPnm06a.restype = None
    lib.eraGst06.argtypes = [d, d, d, d, Mat3]
    lib.eraGst06.restype = d
    lib.eraDtdb.argtypes = [d, d, d, d, d, d]
    lib.eraDtdb.restype = d
    lib.eraCal2jd.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int,
                              ctypes.POINTER(d), ctypes.POINTER(d)]
    lib.eraCal2jd.restype = ctypes.c_int
    return lib


ERFA = load_erfa()


def julian_date(year, month, day):
    """Julian date of 00:00 of a Gregorian date."""
    j0, j1 = ctypes.c_double(), ctypes.c_double()
    if ERFA.eraCal2jd(year, month, day, ctypes.byref(j0), ctypes.byref(j1)) != 0:
        raise ValueError(f"no such date {year}-{month}-{day}")
    return j0.value + j1.value


def earth(tdb):
    """Heliocentric and barycentric position and velocity of the Earth (au, au/day) at
    TDB = DJ00 + tdb days."""
    pvh, pvb = PosVel(), PosVel()
    ERFA.eraEpv00(DJ00, tdb, pvh, pvb)
    return pvh, pvb


def apparent_sun(tt):
    """Unit vector of the apparent geocentric Sun (ICRS axes, aberration applied) at
    TT = DJ00 + tt days."""
    tdb = tt + ERFA.eraDtdb(DJ00, tt, 0.0, 0.0, 0.0, 0.0) / DAY_SECONDS
    pvh, pvb = earth(tdb)
    observer = [pvb[0][i] for i in range(3)]
    # The Sun where it was when the light now arriving left it.
    light_time = 0.0  # days
    for _ in range(2):
        sh, sb = earth(tdb - light_time)
        sun = [sb[0][i] - sh[0][i] for i in range(3)]  # barycentric Sun, au
        p = [sun[i] - observer[i] for i in range(3)]
        distance = math.sqrt(sum(x * x for x in p))
        light_time = distance * AULT / DAY_SECONDS
    pnat = Vec3(*[x / distance for x in p])
    v = Vec3(*[pvb[1][i] * AULT / DAY_SECONDS for i in range(3)])  # units of c
    bm1 = math.sqrt(1.0 - sum(x * x for x in v))
    ppr = Vec3()
    ERFA.eraAb(pnat, v, distance, bm1, ppr)
    return ppr


def apparent_longitude(tt):
    """Apparent geocentric ecliptic longitude of the Sun, radians 0..2π, at
    TT = DJ00 + tt days."""
    ppr = apparent_sun(tt)
    rm = Mat3()
    ERFA.eraEcm06(DJ00, tt, rm)
    e = [sum(rm[r][c] * ppr[c] for c in range(3)) for r in range(2)]
    dpsi, deps = ctypes.c_double(), ctypes.c_double()
    ERFA.eraNut00b(DJ00, tt, ctypes.byref(dpsi), ctypes.byref(deps))
    return (math.atan2(e[1], e[0]) + dpsi.value) % (2 * math.pi)


def term_longitude(n):
    """Longitude of term n (1 小寒 .. 24 冬至), radians."""
    return math.radians((285 + 15 * (n - 1)) % 360)


def angle_difference(a, b):
    """a - b wrapped into -π..π."""
    return (a - b + math.pi) % (2 * math.pi) - math.pi


def term_tt(year, n):
    """TT of term n of year, days from J2000.0, by the secant method from a mean estimate."""
    target = term_longitude(n)
    mean_rate = 2 * math.pi / 365.2422  # radians per day
    t0 = julian_date(year, 1, 1) - DJ00 + 5.5 + 15.2184 * (n - 1)
    f0 = angle_difference(apparent_longitude(t0), target)
    t1 = t0 - f0 / mean_rate
    f1 = angle_difference(apparent_longitude(t1), target)
    for _ in range(20):
        if f1 == f0 or abs(t1 - t0) < 1e-10:
            break
        t0, t1, f0 = t1, t1 - f1 * (t1 - t0) / (f1 - f0), f1
        f1 = angle_difference(apparent_longitude(t1), target)
    else:
        raise RuntimeError(f"no convergence for term {n} of {year}")
    return t1


class DeltaT:
    """ΔT = TT - UT1 in seconds, interpolated linearly in a table of month starts."""

    def __init__(self, first_year, last_year):
        ts = load.timescale(builtin=True)
        self.tt = []
        self.seconds = []
        for year in range(first_year, last_year + 1):
            for month in range(1, 13):
                t = ts.tt(year, month, 1)
                self.tt.append(t.tt - DJ00)
                self.seconds.append(float(t.delta_t))

    def __call__(self, tt):
        lo, hi = 0, len(self.tt) - 1
        if not self.tt[lo] <= tt <= self.tt[hi]:
            raise ValueError("outside the ΔT table")
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.tt[mid] <= tt:
                lo = mid
            else:
                hi = mid
        w = (tt - self.tt[lo]) / (self.tt[hi] - self.tt[lo])
        return self.seconds[lo] + w * (self.seconds[hi] - self.seconds[lo])


def span_terms():
    """(year, n) of every entry, in order."""
    year, n = FIRST_TERM
    while (year, n) <= LAST_TERM:
        yield year, n
        n += 1
        if n > 24:
            year, n = year + 1, 1


def civil_from_days(z):
    """Gregorian (year, month, day) of day count z from 1970-01-01."""
    z += 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    day = doy - (153 * mp + 2) // 5 + 1
    month = mp + 3 if mp < 10 else mp - 9
    return yoe + era * 400 + (1 if month <= 2 else 0), month, day


EPOCH_TO_UNIX_DAYS = 25569  # 1899-12-30 to 1970-01-01


def compute_table():
    """[(year, n, ms, ΔT)]: ms counts milliseconds of Beijing time from 1899-12-30 00:00."""
    delta_t = DeltaT(FIRST_TERM[0], LAST_TERM[0])
    rows = []
    for year, n in span_terms():
        tt = term_tt(year, n)
        dt = delta_t(tt)
        days = (DJ00 - EPOCH_JD) + tt - dt / DAY_SECONDS + BEIJING_OFFSET_DAYS
        rows.append((year, n, round(days * DAY_SECONDS * 1000), dt))
    return rows


def fields_of(ms):
    """(year, month, day, hour, minute, second, millisecond) of a millisecond count."""
    days, rest = divmod(ms, 86400000)
    year, month, day = civil_from_days(days - EPOCH_TO_UNIX_DAYS)
    hour, rest = divmod(rest, 3600000)
    minute, rest = divmod(rest, 60000)
    second, millisecond = divmod(rest, 1000)
    return year, month, day, hour, minute, second, millisecond


def ms_of(year, month, day, hour, minute, second, millisecond):
    days = round(julian_date(year, month, day) - EPOCH_JD)
    return (((days * 24 + hour) * 60 + minute) * 60 + second) * 1000 + millisecond


HEADER = """\
// Generated by chart/tools/solar_term_table.py; do not edit. Regenerate with
//     /usr/bin/python3 chart/tools/solar_term_table.py > chart/SolarTermTable.inc
// The moment of every solar term from 1899's 大雪 to 2051's 立春 in Beijing time (UT1 + 8 h):
// year, month, day, hour, minute, second, millisecond. The Sun's apparent longitude from
// ERFA (eraEpv00, light time, eraAb, eraEcm06, eraNut00b); ΔT from Skyfield's IERS data.
"""


def write_table(rows, out):
    out.write(HEADER)
    for year, n, ms, dt in rows:
        if n == 1 or (year, n) == FIRST_TERM:
            out.write(f"// {year}: ΔT {dt:.2f} s\n")
        f = fields_of(ms)
        if f[0] != year or f[1] != (n + 1) // 2:
            raise RuntimeError(f"term {n} of {year} falls outside its month: {f}")
        out.write("{%d, %2d, %2d, %2d, %2d, %2d, %3d},  // %s\n" % (*f, TERM_NAMES[n - 1]))


ENTRY = re.compile(r"^\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\},")


def read_table(path):
    with open(path, encoding="utf-8") as f:
        return [ms_of(*map(int, m.groups())) for m in map(ENTRY.match, f) if m]


def check_table(rows, path):
    committed = read_table(path)
    if len(committed) != len(rows):
        print(f"{path}: {len(committed)} entries, expected {len(rows)}", file=sys.stderr)
        return 1
    worst = 0
    failures = 0
    for (year, n, ms, _), old in zip(rows, committed):
        worst = max(worst, abs(ms - old))
        if abs(ms - old) > CHECK_TOLERANCE_MS:
            failures += 1
            if failures <= 10:
                print(f"{year} {TERM_NAMES[n - 1]}: committed {fields_of(old)}, computed "
                      f"{fields_of(ms)}", file=sys.stderr)
    if failures:
        print(f"{path}: {failures} entries differ by more than {CHECK_TOLERANCE_MS} ms",
              file=sys.stderr)
        return 1
    print(f"{path}: {len(rows)} entries agree within {worst} ms")
    return 0


# The equation of time table: a sample at 00:00 Beijing time of every EOT_STEP_DAYS-th day,
# in whole milliseconds. The first sample lies a step before 1900-01-01 and the last two
# after 2051-01-01, so that every instant between has two samples on either side.
EOT_FIRST_DAY = -2           # 1899-12-28, days from 1899-12-30
EOT_STEP_DAYS = 4
EOT_SIZE = 13792             # up to 2051-01-09
EOT_PER_LINE = 10


def equation_of_time(ut, delta_t):
    """Apparent minus mean solar time in seconds at UT1 = DJ00 + ut days, ΔT in seconds."""
    tt = ut + delta_t / DAY_SECONDS
    sun = apparent_sun(tt)
    rnpb = Mat3()
    ERFA.eraPnm06a(DJ00, tt, rnpb)
    x, y = (sum(rnpb[r][c] * sun[c] for c in range(3)) for r in range(2))
    hour_angle = ERFA.eraGst06(DJ00, ut, DJ00, tt, rnpb) - math.atan2(y, x)
    mean_sun = ((ut + 0.5) % 1.0) * 2 * math.pi  # UT1 as an angle: J2000.0 is noon
    return angle_difference(hour_angle + math.pi, mean_sun) / (2 * math.pi) * DAY_SECONDS


def compute_eot_table():
    """[(day, ms)]: day counts from 1899-12-30, ms the equation of time at its 00:00 Beijing."""
    delta_t = DeltaT(FIRST_TERM[0], LAST_TERM[0])
    rows = []
    for i in range(EOT_SIZE):
        day = EOT_FIRST_DAY + i * EOT_STEP_DAYS
        ut = (EPOCH_JD - DJ00) + day - BEIJING_OFFSET_DAYS
        rows.append((day, round(equation_of_time(ut, delta_t(ut)) * 1000)))
    return rows


EOT_HEADER = """\
// Generated by chart/tools/solar_term_table.py --equation-of-time; do not edit. Regenerate with
//     /usr/bin/python3 chart/tools/solar_term_table.py --equation-of-time > chart/EquationOfTimeTable.inc
// The equation of time (apparent minus mean solar time) in milliseconds at 00:00 Beijing time
// (UT1 + 8 h) of every 4th day from 1899-12-28 to 2051-01-09, 10 to a line, the line's first
// day in its comment. The apparent Sun of the term table (ERFA eraEpv00, light time, eraAb)
// in right ascension of date (eraPnm06a) against apparent sidereal time (eraGst06).
"""


def write_eot_table(rows, out):
    out.write(EOT_HEADER)
    for start in range(0, len(rows), EOT_PER_LINE):
        line = rows[start:start + EOT_PER_LINE]
        year, month, day = civil_from_days(line[0][0] - EPOCH_TO_UNIX_DAYS)
        values = " ".join("%7d," % ms for _, ms in line)
        out.write(f"{values}  // {year:04d}-{month:02d}-{day:02d}\n")


def read_eot_table(path):
    values = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            code = line.split("//", 1)[0]
            values.extend(int(v) for v in code.replace(",", " ").split())
    return values


def check_eot_table(rows, path):
    committed = read_eot_table(path)
    if len(committed) != len(rows):
        print(f"{path}: {len(committed)} entries, expected {len(rows)}", file=sys.stderr)
        return 1
    worst = max(abs(ms - old) for (_, ms), old in zip(rows, committed))
    failures = [(day, ms, old) for (day, ms), old in zip(rows, committed)
                if abs(ms - old) > CHECK_TOLERANCE_MS]
    for day, ms, old in failures[:10]:
        print(f"{civil_from_days(day - EPOCH_TO_UNIX_DAYS)}: committed {old} ms, computed {ms} ms",
              file=sys.stderr)
    if failures:
        print(f"{path}: {len(failures)} entries differ by more than {CHECK_TOLERANCE_MS} ms",
              file=sys.stderr)
        return 1
    print(f"{path}: {len(rows)} entries agree within {worst} ms")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", metavar="TABLE",
                        help="compare TABLE with a fresh computation instead of writing one")
    parser.add_argument("--equation-of-time", action="store_true",
                        help="the equation of time table instead of the term table")
    args = parser.parse_args()
    if args.equation_of_time:
        rows = compute_eot_table()
        if args.check:
            return check_eot_table(rows, args.check)
        write_eot_table(rows, sys.stdout)
        return 0
    rows = compute_table()
    if args.check:
        return check_table(rows, args.check)
    write_table(rows, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
