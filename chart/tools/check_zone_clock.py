#!/usr/bin/env python3
"""Holds the compiled zone clocks (chart/ZoneClockData.inc, printed by zone_clock_dump) against
the system's zoneinfo as Python's zoneinfo reads it: the UTC offset and summer time at every
hour from 1900 to 2050 in every zone, the second of every change, and the reading of every local
hour within two days of a change (the instant, or none for a time the clocks skipped, the first
pass of one they showed twice).

Usage: check_zone_clock.py DUMP_PROGRAM [JOBS]   exits 1 with the first differences of each zone.
"""
import datetime
import multiprocessing
import subprocess
import sys
import zoneinfo

FIRST = -2208988800  # 1900-01-01 00:00 UTC
LAST_HOUR = (2556144000 - FIRST) // 3600  # 2051-01-01
NEAR_HOURS = 48
UTC = datetime.timezone.utc
BASE = datetime.datetime(1970, 1, 1)


def state(tz, t):
    d = datetime.datetime.fromtimestamp(t, tz)
    return int(d.utcoffset().total_seconds()), int(d.dst() > datetime.timedelta(0))  # Dublin's negative: none


def reading(tz, local):
    """(kind, utc seconds) of a local reading, as the program answers it."""
    naive = BASE + datetime.timedelta(seconds=local)
    found = []
    for fold in (0, 1):
        off = naive.replace(tzinfo=tz, fold=fold).utcoffset().total_seconds()
        utc = local - int(off)
        back = datetime.datetime.fromtimestamp(utc, tz).replace(tzinfo=None, fold=0)
        if back == naive and utc not in found:
            found.append(utc)
    if not found:
        return 2, 0
    utc = min(found)
    if len(found) == 2:
        return 3, utc
    return state(tz, utc)[1], utc


def expected(zone):
    tz = zoneinfo.ZoneInfo(zone)
    lines, last, last_local = [], None, -1
    for h in range(LAST_HOUR):
        t = FIRST + 3600 * h
        s = state(tz, t)
        if s == last:
            continue
        lines.append(f"u {h} {s[0]} {s[1]}")
        if last is not None:
            lo, hi = t - 3600, t
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if state(tz, mid) == last:
                    lo = mid
                else:
                    hi = mid
            lines.append(f"x {hi}")
            for k in range(max(h - NEAR_HOURS, last_local + 1), min(h + NEAR_HOURS + 1, LAST_HOUR)):
                kind, utc = reading(tz, FIRST + 3600 * k)
                lines.append(f"l {k} {kind} {utc}")
                last_local = k
        last = s
    return lines


def check(item):
    zone, got = item
    want = expected(zone)
    if got == want:
        return zone, None
    diff = [f"  line {i}: table {g!r}, zoneinfo {w!r}" for i, (g, w) in enumerate(zip(got, want)) if g != w][:5]
    if len(got) != len(want):
        diff.append(f"  {len(got)} lines in the table, {len(want)} from zoneinfo")
    return zone, "\n".join(diff)


def main():
    program = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    dump = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    zones, current = [], None
    for line in dump.splitlines():
        if line.startswith("zone "):
            current = (line[5:], [])
            zones.append(current)
        else:
            current[1].append(line)
    with multiprocessing.Pool(jobs) as pool:
        failed = [(z, d) for z, d in pool.imap_unordered(check, zones, chunksize=4) if d]
    for zone, diff in sorted(failed):
        print(f"{zone}:\n{diff}")
    print(f"{len(zones)} zones, {len(failed)} differ from zoneinfo")
    sys.exit(1 if failed or not zones else 0)


if __name__ == "__main__":
    main()
