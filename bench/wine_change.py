#!/usr/bin/env python3
"""Changing a fleet on Windows, measured under Wine: `--set` (with backups)
and `--restore` of N profiles by the Windows executable, against
change_floor.exe (bench/change_floor.cpp), the least a Windows program does
for the same change: the creates, writes, flushes and renames alone. The
native tool's `--set` and `--restore` of the same fleet are given beside
them. Each round makes a fresh fleet and runs, in turn, the tool's set, the
floor's set, the tool's restore and the floor's restore (each pair on equal
files); the table gives the median of the rounds.

Usage: wine_change.py EXE FLOOR_EXE NATIVE_TOOL [--files N] [--rounds R]
                      [--write FILE]

With --write the table replaces the one between its marks in FILE
(docs/benchmarks.md). Needs wine; the prefix is made in a temporary folder.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROFILE = os.path.join(os.path.dirname(HERE), "examples", "office.ses")


def fleet(folder, count):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(PROFILE, "rb") as source:
        data = source.read()
    for number in range(count):
        with open(os.path.join(folder, f"p{number:05d}.ses"), "wb") as profile:
            profile.write(data)
    subprocess.run(["sync"], check=True)


def timed(argv, cwd, env):
    start = time.monotonic()
    done = subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.monotonic() - start
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(argv[:3])}... ended with status {done.returncode}")
    return took


def measure(args, work, prefix, env):
    """The seconds of each step, a list per step with one entry a round."""
    subprocess.run(["wine", "wineboot"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    drive = os.path.join(prefix, "drive_c", "fleet")
    for program in (args.exe, args.floor):
        shutil.copy(program, os.path.join(prefix, "drive_c"))
    exe = "C:\\" + os.path.basename(args.exe)
    floor = "C:\\" + os.path.basename(args.floor)
    times = {key: [] for key in ("set", "floor set", "restore", "floor restore", "native set", "native restore")}
    for _ in range(args.rounds):
        fleet(drive, args.files)
        times["set"].append(timed(["wine", exe, "--set", "Last Used Host Name", "mvs9.example.org", "*.ses"],
                                  drive, env))
        times["floor set"].append(timed(["wine", floor, "C:\\fleet", "set"], drive, env))
        times["restore"].append(timed(["wine", exe, "--restore", "*.ses"], drive, env))
        times["floor restore"].append(timed(["wine", floor, "C:\\fleet", "restore"], drive, env))
        native = os.path.join(work, "native")
        fleet(native, args.files)
        names = sorted(os.listdir(native))
        times["native set"].append(
            timed([args.native, "--set", "Last Used Host Name", "mvs9.example.org"] + names, native, env))
        times["native restore"].append(timed([args.native, "--restore"] + names, native, env))
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("floor")
    parser.add_argument("native")
    parser.add_argument("--files", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--write")
    args = parser.parse_args()
    # The runs start in the fleet's folder: the native tool is named by its
    # whole path.
    args.native = os.path.abspath(args.native)
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL="C", WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("DISPLAY", None)
        os.makedirs(prefix)
        # The server outlives the runs: it must not hold this script's output
        # open, and it is ended however they end.
        subprocess.run(["wineserver", "-p"], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            times = measure(args, work, prefix, env)
        finally:
            subprocess.run(["wineserver", "-k"], env=env)
    median = {key: statistics.median(value) for key, value in times.items()}
    lines = [f"{'change of ' + format(args.files, ',') + ' profiles':<34} {'tool s':>8} {'floor s':>8} {'ratio':>6} "
             f"{'native s':>9}"]
    for step in ("set", "restore"):
        lines.append(f"{'--' + step + ' under Wine':<34} {median[step]:8.1f} {median['floor ' + step]:8.1f} "
                     f"{median[step] / median['floor ' + step]:6.2f} {median['native ' + step]:9.1f}")
    lines.append(f"\n{os.cpu_count()} cores, {os.uname().sysname} {os.uname().release}, {args.rounds} round(s)")
    sys.stdout.write("\n".join(lines) + "\n")
    if args.write:
        with open(args.write, encoding="utf-8") as f:
            text = f.read()
        start, end = "<!-- wine change table: written by make bench -->\n", "<!-- end of wine change table -->"
        table = "".join("    " + line + "\n" if line else "\n" for line in lines)
        if start in text:
            before, rest = text.split(start, 1)
            after = rest.split(end, 1)[1]
        else:
            before, after = text.rstrip("\n") + "\n\n## Changing profiles on Windows, under Wine\n\n", "\n"
        with open(args.write, "w", encoding="utf-8") as f:
            f.write(before + start + "\n" + table + "\n" + end + after)
    return 0


if __name__ == "__main__":
    sys.exit(main())
