#!/usr/bin/python3
"""Runs the examples of the README's section on the record and compares their output.

Every ```console block of the section from "## 记录" to the next "## " heading is a session:
lines starting with "$ " are commands, run one after the other by bash in one temporary folder
with tavrin-cli's folder first on PATH; the lines up to the next command are what the command
prints (CR LF shown as LF).

Usage: check_readme_records.py README.md path/to/tavrin-cli [--sanitized]
--sanitized skips the commands under an address-space limit (ulimit -v), which a sanitizer's
reservations exceed.
"""

import os
import subprocess
import sys
import tempfile


def sessions(readme):
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    start = text.index("\n## 记录")
    end = text.find("\n## ", start + 1)
    section = text[start:end if end >= 0 else len(text)]
    blocks = section.split("```console\n")[1:]
    for block in blocks:
        steps = []
        for line in block[:block.index("```")].splitlines(keepends=True):
            if line.startswith("$ "):
                steps.append([line[2:].rstrip("\n"), ""])
            elif steps:
                steps[-1][1] += line
        yield steps


def main():
    readme, cli = sys.argv[1], os.path.abspath(sys.argv[2])
    sanitized = "--sanitized" in sys.argv[3:]
    env = dict(os.environ, PATH=os.path.dirname(cli) + os.pathsep + os.environ.get("PATH", ""))
    failures = commands = 0
    for steps in sessions(readme):
        with tempfile.TemporaryDirectory() as folder:
            for command, expected in steps:
                if sanitized and "ulimit" in command:
                    print("skipped under a sanitizer: " + command)
                    continue
                commands += 1
                run = subprocess.run(["bash", "-c", command], cwd=folder, env=env, capture_output=True)
                got = run.stdout.decode("utf-8").replace("\r\n", "\n")
                if got != expected:
                    failures += 1
                    print(f"FAIL: {command}\n--- README\n{expected}--- output\n{got}{run.stderr.decode()}",
                          file=sys.stderr)
    if commands == 0:
        print("FAIL: no examples found", file=sys.stderr)
        return 1
    print(f"{commands} commands, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
