#!/usr/bin/env python3
"""Measures the tool against the floor of a process that reads the file and
writes text: `cat` of the same file. Fleets of 10, 1000 and 20000 files of
each kind are measured too: --table against reading the files and writing
as many bytes as the table (`(cat FILES; head -c SIZE /dev/zero) | cat`),
--table --diff against `cat` of the files; for 20000, --patterns and
--counts against --table --diff of the same files, and the sheets (--long
--csv, --long --json, --per-file --csv) against reading the files and
writing as many bytes as each. Runs are paired, tool then cat, A B A B,
and each reports medians of wall time, CPU time (user + system) and peak
resident memory over all pairs, with the ratio tool/cat. Where valgrind is
installed, one run of each case under callgrind gives its instruction count.

Usage: bench.py TOOL PAIR_RUNNER [--pairs N] [--write FILE]

With --write the table also replaces the one between the bench table's
marks in FILE (docs/benchmarks.md).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(os.path.dirname(HERE), "examples")


def worst_case_key_table(path):
    """A V1.26 key table of exactly 100000 bytes: every cell a Macro cell
    naming macro 255, so each lookup walks 255 names of a long list."""
    data = bytearray(b"Tarnu Keytable V1.26" + b"\0" * 4)
    for _ in range(119 * 4):
        data += bytes([0x08, 255])
    n = 0
    while len(data) < 100000:
        data += b"macro%05d\0" % n
        n += 1
    with open(path, "wb") as f:
        f.write(bytes(data[:100000]))


# Where each kind's fleet differs in every tenth file: one field of the
# first record, so that --table --diff has rows to show.
FLEET_KINDS = (
    ("ses", 96, lambda n: (800 + n % 1000).to_bytes(2, "little")),   # Window Width
    ("key", 24 + 2 * (37 * 4 + 2) + 1, lambda n: bytes([n % 5])),   # key 37 Ctrl: its index
    ("bar", 30, lambda n: (3 + n % 7).to_bytes(2, "little")),        # button 00: its x
    ("pad", 30, lambda n: (3 + n % 7).to_bytes(2, "little")),        # button 00: its x
)
FLEET_SIZES = (10, 1000, 20000)


def fleet(work, kind, offset, change, count):
    """`count` copies of the bundled office file of `kind`, every tenth changed."""
    with open(os.path.join(EXAMPLES, f"office.{kind}"), "rb") as f:
        office = bytes(f.read())
    folder = os.path.join(work, f"{kind}{count}")
    os.makedirs(folder, exist_ok=True)
    paths = []
    for n in range(count):
        data = bytearray(office)
        if n % 10 == 9:
            patch = change(n)
            data[offset:offset + len(patch)] = patch
        path = os.path.join(folder, f"f{n:05d}.{kind}")
        with open(path, "wb") as f:
            f.write(data)
        paths.append(path)
    return paths


def cases(work):
    """(label, the tool's options, the files) of every case; cat reads the files."""
    found = []
    for name in sorted(os.listdir(EXAMPLES)) if os.path.isdir(EXAMPLES) else []:
        if name.rsplit(".", 1)[-1].lower() in ("ses", "key", "bar", "pad"):
            found.append((name, [], [os.path.join(EXAMPLES, name)]))
    # The two comparisons the examples are made for.
    for first, second in (("office.ses", "branch.ses"), ("office.key", "branch.key")):
        paths = [os.path.join(EXAMPLES, first), os.path.join(EXAMPLES, second)]
        if all(os.path.exists(p) for p in paths):
            found.append((f"compare {first} {second}", [], paths))
    # The JSON document of the largest listing, against cat like the rest.
    largest = os.path.join(EXAMPLES, "office.key")
    if os.path.exists(largest):
        found.append(("json office.key", ["--json"], [largest]))
    worst = os.path.join(work, "worst.key")
    worst_case_key_table(worst)
    found.append(("worst case 100000-byte key table", [], [worst]))
    return found


def fleet_cases(work, tool, env):
    """(label, the tool's argv, the floor's argv, pairs) of each fleet: --table
    against reading the files and writing as many bytes as it writes,
    --table --diff against cat of the files."""
    found = []
    for kind, offset, change in FLEET_KINDS:
        if not os.path.exists(os.path.join(EXAMPLES, f"office.{kind}")):
            continue
        for count in FLEET_SIZES:
            paths = fleet(work, kind, offset, change, count)
            pairs = 0 if count <= 10 else 3  # 0: as many as asked for
            table = [tool, "--table"] + paths
            size = len(subprocess.run(table, env=env, stdout=subprocess.PIPE, check=False).stdout)
            floor = ["/bin/sh", "-c", f'(cat "$@"; head -c {size} /dev/zero) | cat', "sh"] + paths
            found.append((f"--table {count} .{kind}", table, floor, pairs))
            found.append((f"--table --diff {count} .{kind}", [tool, "--table", "--diff"] + paths,
                          [os.path.realpath(shutil.which("cat"))] + paths, pairs))
            if count < max(FLEET_SIZES):
                continue
            # The fleet's patterns and counts against --table --diff of the
            # same files; its sheets against reading the files and writing as
            # many bytes as each sheet.
            for shape in ("--patterns", "--counts"):
                found.append((f"{shape} {count} .{kind} (vs --table --diff)", [tool, shape] + paths,
                              [tool, "--table", "--diff"] + paths, pairs))
            for shape in (["--long", "--csv"], ["--long", "--json"], ["--per-file", "--csv"]):
                sheet = [tool] + shape + paths
                size = len(subprocess.run(sheet, env=env, stdout=subprocess.PIPE, check=False).stdout)
                floor = ["/bin/sh", "-c", f'(cat "$@"; head -c {size} /dev/zero) | cat', "sh"] + paths
                found.append((f"{' '.join(shape)} {count} .{kind}", sheet, floor, pairs))
    return found


def paired_runs(runner, pairs, tool_argv, cat_argv, env):
    """Medians of (wall us, cpu us, peak KiB) for the tool and for cat."""
    out = subprocess.run([runner, str(pairs), "--"] + tool_argv + ["--"] + cat_argv,
                         env=env, stdout=subprocess.PIPE, text=True, check=True).stdout
    runs = {"A": [], "B": []}
    for line in out.splitlines():
        letter, wall, cpu, rss = line.split()
        runs[letter].append((int(wall), int(cpu), int(rss)))
    med = lambda rows, i: statistics.median(r[i] for r in rows)
    return [tuple(med(runs[k], i) for i in range(3)) for k in ("A", "B")]


def callgrind(argv, env):
    if not shutil.which("valgrind"):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "cg.out")
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for line in result.stderr.splitlines():
            if "Collected :" in line:
                return int(line.split(":")[-1].strip())
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("runner", help="the pair runner built from pair_runner.cpp")
    parser.add_argument("--pairs", type=int, default=200)
    parser.add_argument("--write", help="a Markdown file whose bench table this run replaces")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    cat = os.path.realpath(shutil.which("cat"))
    with tempfile.TemporaryDirectory() as work:
        # key.lst absent: the tool falls back to its built-in list.
        env = {"LC_ALL": "C", "PATH": "/usr/bin:/bin", "HOME": work, "WINEPREFIX": os.path.join(work, "prefix")}
        rows = []
        for label, options, files in cases(work):
            tool_argv = [tool] + options + files
            cat_argv = [cat] + files
            mine, floor = paired_runs(os.path.abspath(args.runner), args.pairs, tool_argv, cat_argv, env)
            rows.append((label, mine[0], floor[0], mine[1], floor[1], mine[2], floor[2], callgrind(tool_argv, env)))
        # Fleets of each kind; the largest are measured in fewer pairs and
        # without callgrind, whose run would take minutes.
        for label, tool_argv, floor_argv, pairs in fleet_cases(work, tool, env):
            mine, floor = paired_runs(os.path.abspath(args.runner), pairs or args.pairs, tool_argv, floor_argv, env)
            rows.append((label, mine[0], floor[0], mine[1], floor[1], mine[2], floor[2],
                         callgrind(tool_argv, env) if len(tool_argv) < 1000 else None))
        # The JSON document against the text listing of the same file,
        # paired the same way.
        largest = os.path.join(EXAMPLES, "office.key")
        json_pair = None
        if os.path.exists(largest):
            json_pair = paired_runs(os.path.abspath(args.runner), args.pairs, [tool, "--json", largest],
                                    [tool, largest], env)
    lines = []
    row = lines.append
    row(f"{'case':<44} {'wall us':>8} {'cat us':>8} {'ratio':>6} {'cpu us':>7} {'cat us':>7} "
        f"{'ratio':>6} {'rss KiB':>8} {'cat KiB':>8} {'instructions':>13}")
    for label, tw, cw, tc, cc, tr, cr, ins in rows:
        cpu_ratio = f"{tc / cc:6.2f}" if cc else "     -"
        row(f"{label:<44} {tw:8.0f} {cw:8.0f} {tw / cw:6.2f} {tc:7.0f} {cc:7.0f} {cpu_ratio} "
            f"{tr:8.0f} {cr:8.0f} {ins if ins is not None else '-':>13}")
    if json_pair:
        (jw, jc, _), (xw, xc, _) = json_pair
        row(f"\njson office.key against its text listing: wall {jw:.0f} us / {xw:.0f} us = {jw / xw:.2f}, "
            f"cpu {jc:.0f} us / {xc:.0f} us = {jc / xc if xc else 0:.2f}")
    machine = f"{os.cpu_count()} cores, {os.uname().sysname} {os.uname().release}, {args.pairs} pairs"
    row(f"\n{machine}")
    sys.stdout.write("\n".join(lines) + "\n")
    if args.write:
        with open(args.write, encoding="utf-8") as f:
            text = f.read()
        start, end = "<!-- bench table: written by make bench -->\n", "<!-- end of bench table -->"
        before, rest = text.split(start, 1)
        after = rest.split(end, 1)[1]
        table = "".join("    " + line + "\n" if line else "\n" for line in "\n".join(lines).split("\n"))
        with open(args.write, "w", encoding="utf-8") as f:
            f.write(before + start + "\n" + table + "\n" + end + after)


if __name__ == "__main__":
    sys.exit(main())
