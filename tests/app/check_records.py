#!/usr/bin/python3
"""Holds tavrin-cli's records to docs/record.schema.json and its CSV rows to its JSON records.

1. Runs the command-line tests of app_tests with TAVRIN_RECORD_LOG set, which keeps every
   JSON output they produce, and validates every record.
2. Runs tavrin-cli --json over varied lines (every accepted form, messages of every kind, a
   line over the reader's limit, a line beyond a memory limit) with each option set, and
   validates every record; every outcome and every optional key must have been seen.
3. Checks that the schema refuses records with a key it does not document, anywhere.
4. Runs --csv over the same lines with each option set and compares every field of every row
   with the JSON record of the line.

Usage: check_records.py --cli tavrin-cli --app-tests app_tests --schema record.schema.json
                        [--lines FILE] [--sanitized]
--lines takes the lines from FILE instead, through steps 2 to 4 with the default options and
with --terms precise --place 四川成都 --warnings --sheet only.
"""

import argparse
import copy
import csv
import io
import json
import os
import resource
import subprocess
import sys
import tempfile

import jsonschema

NOW = "2026-12-17 12:00:00"
OUTCOMES = {"chart", "no_date", "out_of_range", "skipped_hour", "ambiguous_place", "no_memory", "line_too_long",
            "not_text"}
OPTIONAL_KEYS = {"correction", "warnings", "sheet", "ziHour", "reading"}
OPTION_SETS = [
    [],
    ["--terms", "precise"],
    ["--place", "四川成都"],
    ["--longitude", "75.99"],
    ["--china-dst"],
    ["--warnings"],
    ["--terms", "precise", "--place", "四川成都", "--warnings", "--sheet"],
    ["--sheet"],
    ["--china-dst", "--warnings", "--longitude", "121.47"],
    ["--now", "1950-01-01 00:00:00"],
    ["--zi-hour", "split", "--warnings"],
    ["--zi-hour", "same-day", "--sheet"],
    ["--place", "纽约", "--warnings"],
    ["--place", "日本", "--warnings"],
    ["--tz", "Asia/Kuala_Lumpur"],
    ["--explain", "--warnings"],
]
# The reader's limit is 256 MiB; one byte more is a line too long.
LONG_LINE_BYTES = (256 << 20) + 1
# A 16 MiB line under a 40 MB address space runs out of memory; the program and an ordinary
# line fit (as in the command line's stress test).
HUGE_LINE_BYTES = 16 << 20
ADDRESS_SPACE_BYTES = 40000 * 1024

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def varied_lines(count=700):
    """Every accepted form over the whole table, both genders, messages of every kind."""
    names = ["张三", "李四", "王五", "赵六", "钱七"]
    lunar_days = ["初一", "初五", "初十", "十五", "二十", "廿三", "廿九"]
    lunar_months = ["正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"]
    branches = "子丑寅卯辰巳午未申酉戌亥"
    pillars = ["庚午年辛巳月甲子日丙寅时", "甲子年丙寅月甲子日甲子时", "庚午年辛巳月甲子日"]
    lines = []
    for i in range(count):
        y, m, d = 1901 + (i * 7) % 149, 1 + (i * 5) % 12, 1 + (i * 11) % 28
        h, mi = (i * 13) % 24, (i * 17) % 60
        name, g = names[i % 5], "女" if i % 2 else "男"
        form = i % 24
        lines.append([
            f"{name} {g} {y}年{m}月{d}日{h}点",
            f"{name} {g} {y}年{m}月{d}日{h}点{mi}分",
            f"{y}-{m}-{d} {h}:{mi:02d}",
            f"{y}{m:02d}{d:02d}{h:02d}",
            f"{y}{m:02d}{d:02d}",
            f"{y % 100:02d}年{m}月{d}日 {g}",
            f"{m}月{d}日",
            f"{y}年{m}月{d}日下午{1 + h % 11}点",
            f"{y}年{m}月{d}日{branches[i % 12]}时",
            f"农历{y}年{lunar_months[i % 12]}月{lunar_days[i % 7]} {g}",
            f"{name} {y}年{m}月{d}日",
            f"{y % 100} {m} {d} {h}",
            pillars[i % 3],
            f"{name} 女 出生于 {y}年{m}月{d}日",
            f"{1850 + i % 40}年{m}月{d}日",
            f"不是日期 {i}",
            f"{name} {g} {y}年{m}月{d}日{h}点 成都",
            f"{name} {g} {y}年{m}月{d}日{h}点 朝阳",
            f"{name} {g} {y}年{m}月{d}日{h}点 四川",
            f"1988年4月17日2点{mi}分",          # the hour summer time skipped
            f"1988年9月11日1点{mi}分",          # the hour it repeated
            f"{name}, \"{g}\" {y}年{m}月{d}日{h}点",  # a comma and quotes for the CSV
            f"{y}-{m}-{d} {h}:{mi:02d}:{(i * 7) % 60:02d}",  # seconds
            f"{y}年{m}月{d}日半夜{1 + h % 5}点",  # a midnight word: a warning
        ][form])
    lines += ["", "农历2051年正月初一", "1992年12月3日23点30分", "2000年2月4日20点39分", "\u00ff\ufffd"]
    return lines


def run_cli(cli, args, input_bytes, limit=None):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    run = subprocess.run([cli] + args, input=input_bytes, capture_output=True,
                         preexec_fn=limited if limit else None)
    return run.stdout


def json_records(output, where):
    records = []
    for number, line in enumerate(output.decode("utf-8").split("\n")[:-1]):
        try:
            records.append(json.loads(line))
        except ValueError as error:
            fail(f"{where}, line {number + 1}: not JSON ({error}): {line[:200]}")
    return records


class Checker:
    def __init__(self, schema):
        self.validator = jsonschema.Draft202012Validator(schema)
        self.outcomes = set()
        self.optional_keys = set()
        self.count = 0

    def check(self, record, where):
        self.count += 1
        if isinstance(record, dict):
            self.outcomes.add(record.get("outcome"))
            self.optional_keys.update(k for k in OPTIONAL_KEYS if k in record)
        error = jsonschema.exceptions.best_match(self.validator.iter_errors(record))
        if error is not None:
            path = "/".join(str(p) for p in error.absolute_path)
            fail(f"{where}: {error.message[:300]} at /{path}: {json.dumps(record, ensure_ascii=False)[:300]}")
            return False
        return True


def check_test_records(args, checker):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TAVRIN_RECORD_LOG=folder)
        subprocess.run([args.app_tests, "--gtest_filter=TavrinCli*:Csv*"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        files = sorted(os.listdir(folder))
        if not files:
            fail("the command-line tests left no JSON records")
        for name in files:
            with open(os.path.join(folder, name), "rb") as file:
                for record in json_records(file.read(), name):
                    checker.check(record, "test run " + name)
        print(f"{len(files)} JSON outputs of the command-line tests")


def input_of(lines):
    return "".join(line + "\n" for line in lines).encode("utf-8", "surrogateescape")


def check_option_sets(args, checker, lines, option_sets):
    """The JSON records of every option set; returns them for the CSV comparison."""
    records = {}
    for options in option_sets:
        where = "--json " + " ".join(options)
        run_args = ["--json", "--jobs", "3", "--now", NOW] + options
        records[tuple(options)] = json_records(run_cli(args.cli, run_args, input_of(lines)), where)
        for record in records[tuple(options)]:
            checker.check(record, where)
    # A line over the reader's limit, and (not under a sanitizer, which needs more address
    # space than the limit) one beyond memory, each between two ordinary lines.
    long_input = b"19921203\n" + b"x" * LONG_LINE_BYTES + b"\n19921203\n"
    for record in json_records(run_cli(args.cli, ["--json", "--now", NOW, "--warnings"], long_input), "long line"):
        checker.check(record, "a line too long")
    if not args.sanitized:
        huge_input = b"19921203\n" + b"x" * HUGE_LINE_BYTES + b"\n19921203\n"
        output = run_cli(args.cli, ["--json", "--jobs", "1", "--now", NOW, "--china-dst"], huge_input,
                         ADDRESS_SPACE_BYTES)
        for record in json_records(output, "huge line"):
            checker.check(record, "a line beyond memory")
    return records


def check_undocumented_keys(checker, records):
    """A key the schema does not name fails it, at the top and inside every object."""
    chart = next(r for r in records if r["outcome"] == "chart" and "correction" in r and "warnings" in r
                 and r["correction"]["place"] is not None and r["warnings"] and r.get("sheet")
                 and r["sheet"]["relations"] and r["sheet"]["minorLuck"] and r["sheet"]["months"])
    paths = [[], ["birth"], ["lunar"], ["pillars"], ["pillars", "day"], ["boundaryTerms", 0], ["monthTerms", 1],
             ["luckStart"], ["luckPillars", 7], ["correction"], ["correction", "place"],
             ["correction", "trueSolarTime"], ["warnings", 0], ["warnings", 0, "pillars", 0],
             ["sheet"], ["sheet", "pillars", 0], ["sheet", "pillars", 1, "hiddenStems", 0],
             ["sheet", "relations", 0], ["sheet", "elements"], ["sheet", "elements", "withHidden"],
             ["sheet", "luck", 2], ["sheet", "luck", 2, "years", 9], ["sheet", "minorLuck", 0], ["sheet", "months", 0]]
    for path in paths:
        record = copy.deepcopy(chart)
        target = record
        for step in path:
            target = target[step]
        target["undocumented"] = 1
        if checker.validator.is_valid(record):
            fail(f"a record with an undocumented key at /{'/'.join(map(str, path))} passes the schema")
    # Keys null for the outcome, and keys missing, fail it too.
    broken = []
    for key, value in [("message", "x"), ("pillars", None), ("chart", False), ("currentLuck", 8)]:
        record = copy.deepcopy(chart)
        record[key] = value
        broken.append((f"chart with {key} {value!r}", record))
    message = next(r for r in records if r["outcome"] == "no_date")
    for key, value in [("lunar", chart["lunar"]), ("chart", True), ("message", None)]:
        record = copy.deepcopy(message)
        record[key] = value
        broken.append((f"no_date with {key} {value!r}", record))
    record = copy.deepcopy(chart)
    del record["voidBranches"]
    broken.append(("chart without voidBranches", record))
    for note, record in broken:
        if checker.validator.is_valid(record):
            fail(f"{note} passes the schema")


def csv_expected(record):
    """The CSV fields of a JSON record, by the header's names."""
    def text(value):
        if value is None:
            return ""
        if isinstance(value, bool):
            return "true" if value else "false"
        return str(value)
    fields = {name: text(record.get(name)) for name in ("input", "outcome", "message", "gender", "voidBranches")}
    fields["birth"] = text(record["birth"]["text"]) if record["birth"] else ""
    lunar = record["lunar"] or {}
    fields.update(lunarYear=text(lunar.get("year")), lunarMonth=text(lunar.get("month")),
                  lunarDay=text(lunar.get("day")), lunarLeap=text(lunar.get("leap")),
                  lunarText=lunar.get("yearText", "") + lunar.get("monthText", "") + lunar.get("dayText", ""))
    for position in ("year", "month", "day", "hour"):
        fields[position + "Pillar"] = record["pillars"][position]["text"] if record["pillars"] else ""
    for name, index in (("termBefore", 0), ("termAfter", 1)):
        term = record["boundaryTerms"][index] if record["boundaryTerms"] else {}
        fields[name] = term.get("name", "")
        fields[name + "Moment"] = term.get("momentToSecond", "")
    start = record["luckStart"] or {}
    for key in ("years", "months", "days", "hours"):
        fields["luckStart" + key.capitalize()] = text(start.get(key))
    luck = record["luckPillars"] or [{}] * 8
    for i in range(8):
        fields[f"luck{i + 1}"] = luck[i].get("pillar", "")
    current = record["currentLuck"]
    fields["currentLuck"] = text(current)
    fields["currentLuckPillar"] = luck[current]["pillar"] if current is not None else ""
    if "sheet" in record:
        sheet = record["sheet"] or {}
        pillars = sheet.get("pillars", [{}] * 4)
        for position, pillar in zip(("year", "month", "day", "hour"), pillars):
            hidden = pillar.get("hiddenStems", [])
            fields[position + "TenGod"] = pillar.get("tenGod", "")
            fields[position + "HiddenStems"] = "".join(h["stem"] for h in hidden)
            fields[position + "HiddenTenGods"] = " ".join(h["tenGod"] for h in hidden)
            fields[position + "Nayin"] = pillar.get("nayin", "")
        for palace in ("taiYuan", "taiXi", "mingGong", "shenGong"):
            fields[palace] = text(sheet.get(palace))
    return fields


def check_csv(args, lines, records, option_sets):
    for options in option_sets:
        where = "--csv " + " ".join(options)
        output = run_cli(args.cli, ["--csv", "--jobs", "3", "--now", NOW] + options, input_of(lines))
        if output.count(b"\r\n") != output.count(b"\n"):
            fail(f"{where}: a row ends without CR LF")
        rows = list(csv.reader(io.StringIO(output.decode("utf-8"), newline="")))
        expected = records[tuple(options)]
        header = rows[0] if rows else []
        if len(rows) != len(expected) + 1:
            fail(f"{where}: {len(rows)} rows for {len(expected)} records and the header")
            continue
        for number, (row, record) in enumerate(zip(rows[1:], expected), 1):
            fields = csv_expected(record)
            if len(row) != len(header) or set(header) != set(fields):
                fail(f"{where}, row {number}: {len(row)} fields, the header {header}")
                break
            got = dict(zip(header, row))
            if got != fields:
                differ = {k: (got[k], fields[k]) for k in header if got[k] != fields[k]}
                fail(f"{where}, row {number}: fields differ from the JSON record: {differ}")
                break


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--app-tests", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--lines")
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()
    with open(args.schema, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    checker = Checker(schema)
    option_sets = OPTION_SETS
    if args.lines:
        option_sets = [OPTION_SETS[0], OPTION_SETS[6]]
        with open(args.lines, encoding="utf-8", errors="surrogateescape") as file:
            lines = file.read().split("\n")[:-1]
    else:
        check_test_records(args, checker)
        lines = varied_lines()
    records = check_option_sets(args, checker, lines, option_sets)
    expected_outcomes = OUTCOMES - ({"no_memory"} if args.sanitized else set())
    if not args.lines and not expected_outcomes <= checker.outcomes:
        fail(f"no record of the outcomes {sorted(expected_outcomes - checker.outcomes)}")
    if checker.optional_keys != OPTIONAL_KEYS:
        fail(f"the optional keys seen: {sorted(checker.optional_keys)}")
    check_undocumented_keys(checker, [r for rs in records.values() for r in rs])
    check_csv(args, lines, records, option_sets)
    print(f"{checker.count} records checked; outcomes {sorted(checker.outcomes)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
