#!/usr/bin/env python3
"""The floors of src/: each folder includes only folders on lower floors.

An include of a folder on the same floor (a sibling) or on a higher floor,
or of a folder no floor names, fails the test with one line per include.
Usage: layering_test.py SOURCE_DIR (the folder that holds the folders).
"""
import os
import re
import sys

# Lowest floor first. A folder may include its own files and those of any
# folder on a floor below its own.
FLOORS = [
    ["platform", "image"],
    ["output", "funclist"],
    ["run"],
    ["binding"],
    ["findings"],
    ["session", "keys", "panels"],
    ["kinds"],
    ["rows"],
    ["table", "check", "edit", "convert"],
    ["app"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def faults(source_dir):
    found = []
    for folder in sorted(os.listdir(source_dir)):
        path = os.path.join(source_dir, folder)
        if not os.path.isdir(path):
            continue
        level = floor_of(folder)
        if level is None:
            found.append(f"{folder}/: on no floor")
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file_path = os.path.join(root, name)
                shown = os.path.relpath(file_path, source_dir)
                with open(file_path, encoding="utf-8") as lines:
                    for number, line in enumerate(lines, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if target == folder:
                            continue
                        target_level = floor_of(target)
                        if target_level is None:
                            why = "a folder on no floor"
                        elif target_level > level:
                            why = "a higher floor"
                        elif target_level == level:
                            why = "a sibling on the same floor"
                        else:
                            continue
                        found.append(f"{shown}:{number}: includes {target}/, {why}")
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: layering_test.py SOURCE_DIR")
        return 2
    found = faults(sys.argv[1])
    for fault in found:
        print(fault)
    print(f"{len(found)} includes against the floors")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
