#!/usr/bin/env python3
"""Compares the two ephemeris tables with an independent ephemeris, the Swiss Ephemeris
(Debian libswe2.0 with swe-basic-data, its files compressed from JPL's DE431), at universal
time with its own ΔT: the equation of time of chart/EquationOfTimeTable.inc, interpolated as
the program interpolates it, with swe_time_equ; the moments of chart/SolarTermTable.inc with
the Sun's apparent longitude from swe_calc_ut.

    /usr/bin/python3 chart/tools/ephemeris_reference.py --measure
prints the median, the 99th percentile and the largest difference of the equation of time
over every 3 h 7 min of 1900-2050;
    /usr/bin/python3 chart/tools/ephemeris_reference.py --measure-terms
the same for the term moments of 1900-2021 (ΔT observed) and 2022-2050 (ΔT predicted, and
the predictions differ);
    /usr/bin/python3 chart/tools/ephemeris_reference.py > tests/chart/EquationOfTimeReference.inc
writes the reference rows the chart tests compare the program with.
"""

import argparse
import ctypes
import datetime
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "EquationOfTimeTable.inc")
TERM_TABLE = os.path.join(HERE, "..", "SolarTermTable.inc")
EPHEMERIS_PATH = b"/usr/share/libswe/ephe"
EPOCH_JD = 2415018.5          # 1899-12-30 00:00, the origin of the program's day count
BEIJING_OFFSET_DAYS = 8.0 / 24.0
FIRST_DAY, STEP_DAYS = -2, 4  # as chart/EquationOfTimeTable.h
FIRST_INSTANT, LAST_INSTANT = 2.0, 55154.0  # 1900-01-01 .. 2051-01-01 00:00 Beijing time
YEAR_2050 = 54789.0           # 2050-01-01 00:00 Beijing time


def load_swiss():
    lib = ctypes.CDLL("libswe.so.2")
    lib.swe_set_ephe_path(EPHEMERIS_PATH)
    lib.swe_time_equ.argtypes = [ctypes.c_double, ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
    lib.swe_time_equ.restype = ctypes.c_int
    lib.swe_calc_ut.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int,
                                ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
    lib.swe_calc_ut.restype = ctypes.c_int
    return lib


SWISS = load_swiss()


def reference_seconds(beijing_days):
    """Apparent minus mean solar time, seconds, at Beijing time = day count beijing_days."""
    te = ctypes.c_double()
    error = ctypes.create_string_buffer(256)
    jd_ut = EPOCH_JD + beijing_days - BEIJING_OFFSET_DAYS
    if SWISS.swe_time_equ(jd_ut, ctypes.byref(te), error) < 0:
        raise RuntimeError(error.value.decode())
    return te.value * 86400.0


def read_table():
    values = []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            code = line.split("//", 1)[0]
            values.extend(int(v) for v in code.replace(",", " ").split())
    return values


def table_seconds(samples, beijing_days):
    """The cubic through the four samples around the instant, as the program computes it."""
    x = (beijing_days - FIRST_DAY) / STEP_DAYS
    i = math.floor(x)
    t = x - i
    p0, p1, p2, p3 = samples[i - 1:i + 3]
    ms = (-t * (t - 1) * (t - 2) / 6 * p0 + (t + 1) * (t - 1) * (t - 2) / 2 * p1 -
          (t + 1) * t * (t - 2) / 2 * p2 + (t + 1) * t * (t - 1) / 6 * p3)
    return ms / 1000.0


def summary(differences):
    differences = sorted(abs(d) for d in differences)
    median = differences[len(differences) // 2]
    p99 = differences[int(0.99 * (len(differences) - 1))]
    return f"median {median:.3f} s, 99% {p99:.3f} s, largest {differences[-1]:.3f} s"


def measure():
    """From 2050 on the Swiss Ephemeris reads sidereal time from its long-term model (its
    IAU 2006 one ends there), which moves its equation of time by 0.13 s: that year is
    counted apart."""
    samples = read_table()
    step = (3 * 60 + 7) / 1440.0
    before, last = [], []
    n = 0
    day = FIRST_INSTANT
    while day <= LAST_INSTANT:
        d = table_seconds(samples, day) - reference_seconds(day)
        (before if day < YEAR_2050 else last).append(d)
        n += 1
        day = FIRST_INSTANT + n * step
    print(f"|table - Swiss Ephemeris| every 3 h 7 min, 1900-2049 ({len(before)} instants): "
          f"{summary(before)}; 2050 ({len(last)}): {summary(last)}")
    return 0


SE_SUN = 0
SEFLG_SWIEPH_SPEED = 2 | 256  # the Swiss Ephemeris files, with speeds
TERM_ENTRY = re.compile(r"^\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\},.*// (\S+)")
TERM_NAMES = "小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至".split()


def term_error_seconds(year, month, day, hour, minute, second, millisecond, name):
    """The table's moment minus the moment the Swiss Ephemeris' Sun reaches the term."""
    days = (datetime.date(year, month, day) - datetime.date(1899, 12, 30)).days
    beijing = days + (hour * 3600 + minute * 60 + second + millisecond / 1000.0) / 86400.0
    xx = (ctypes.c_double * 6)()
    error = ctypes.create_string_buffer(256)
    if SWISS.swe_calc_ut(EPOCH_JD + beijing - BEIJING_OFFSET_DAYS, SE_SUN, SEFLG_SWIEPH_SPEED, xx, error) < 0:
        raise RuntimeError(error.value.decode())
    target = (285 + 15 * TERM_NAMES.index(name)) % 360
    past = (xx[0] - target + 180) % 360 - 180  # degrees beyond the term's longitude
    return past / xx[3] * 86400.0


def measure_terms():
    spans = {(1900, 2021): [], (2022, 2050): []}
    with open(TERM_TABLE, encoding="utf-8") as f:
        for m in map(TERM_ENTRY.match, f):
            if not m:
                continue
            fields = [int(v) for v in m.groups()[:7]]
            for (first, last), errors in spans.items():
                if first <= fields[0] <= last:
                    errors.append(term_error_seconds(*fields, m.group(8)))
    for (first, last), errors in spans.items():
        print(f"|term table - Swiss Ephemeris| {first}-{last} ({len(errors)} terms): {summary(errors)}")
    return 0


def write_reference(out):
    out.write("// Generated by chart/tools/ephemeris_reference.py; do not edit.\n"
              "// The equation of time of the Swiss Ephemeris (swe_time_equ, DE431) in seconds at\n"
              "// instants of Beijing time, days from 1899-12-30: {day, seconds}. Two a year at\n"
              "// times of day that step through the clock, 1900..2049 (in 2050 that library\n"
              "// changes its model of sidereal time).\n")
    state = 12345
    for k in range(300):
        state = (state * 1103515245 + 12345) % 2**31
        day = FIRST_INSTANT + 30 + k * 182.5 + (state % 86400) / 86400.0
        out.write("{%.6f, %.3f},\n" % (day, reference_seconds(day)))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--measure", action="store_true",
                        help="compare the equation of time table with the Swiss Ephemeris")
    parser.add_argument("--measure-terms", action="store_true",
                        help="compare the term table with the Swiss Ephemeris")
    args = parser.parse_args()
    if args.measure_terms:
        return measure_terms()
    return measure() if args.measure else write_reference(sys.stdout)


if __name__ == "__main__":
    sys.exit(main())
