#!/bin/sh
# A fleet's patterns, counts and long sheet as a Windows user asks for them,
# run by cmd.exe under Wine from a batch file, with the suite's booted
# prefix:
#
#   fleet.sh EXE EXAMPLES
#
# The files are named by a pattern the tool expands itself; the output and
# every status are compared whole, and the long sheet written by --output
# is read back by Python's csv module: a row per file and value, the files
# named as the run named them, each with the SHA-256 of its bytes.
set -eu
exe=$1 examples=$2
: "${WINEPREFIX:?the suite's prefix}"
root="$WINEPREFIX/drive_c/rdz-fleet"
rm -rf "$root"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/run/standard" "$root/run/profiles"
cp "$examples/office.ses" "$root/run/standard/office.ses"
cp "$examples/office.ses" "$root/run/profiles/a.ses"
cp "$examples/branch.ses" "$root/run/profiles/b.ses"
cp "$examples/office.ses" "$root/run/profiles/c.ses"
cp "$examples/branch.ses" "$root/run/profiles/d.ses"
cp "$exe" "$root/run/rareduzuver.exe"

printf '%s\r\n' > "$root/run/fleet.bat" \
    '@echo off' \
    'rareduzuver.exe --patterns --exit-code --only "Session Name" --only "Last Used Host Name" standard\office.ses profiles\*.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --counts --only "Last Used*" standard\office.ses profiles\*.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --long --csv --output fleet.csv standard\office.ses profiles\*.ses' \
    'echo status %ERRORLEVEL%'

expected='
Patterns of 5 SES files against the baseline standard\office.ses

5 files, 2 patterns; 2 files differ from the baseline in 2 settings.

Pattern 1: 3 files, the baseline'"'"'s
    standard\office.ses
    profiles\a.ses
    profiles\c.ses

Pattern 2: 2 files, 2 settings differ (baseline : pattern)
    Session Name:                  Office : Branch
    Last Used Host Name:           mvs1.example.org : mvs2.example.org
  files:
    profiles\b.ses
    profiles\d.ses
status 1

Values of 5 SES files: 1 setting differs from the baseline standard\office.ses

General Options ----------------------------------------

Last Used Host Name:
    3  mvs1.example.org  (the baseline'"'"'s)
    2  mvs2.example.org
status 0
status 0'

actual=$(cd "$root/run" && wine cmd /c fleet.bat </dev/null 2>/dev/null | tr -d '\r')
failed=0
if [ "$actual" != "$expected" ]; then
    echo "cmd.exe printed:"
    printf "%s\n" "$actual"
    echo "expected:"
    printf "%s\n" "$expected"
    failed=1
fi
python3 - "$root/run" <<'CHECK' || failed=1
import csv, hashlib, os, sys
run = sys.argv[1]
with open(os.path.join(run, 'fleet.csv'), newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
assert rows[0] == ['file', 'kind', 'section', 'setting', 'value', 'sha256'], rows[0]
files = {}
for row in rows[1:]:
    files.setdefault(row[0], set()).add(row[5])
names = ['standard\\office.ses'] + ['profiles\\%s.ses' % n for n in 'abcd']
assert list(files) == names, list(files)
assert len(rows) == 1 + 5 * 165, len(rows)
for name, digests in files.items():
    with open(os.path.join(run, name.replace('\\', '/')), 'rb') as f:
        assert digests == {'sha256:' + hashlib.sha256(f.read()).hexdigest()}, (name, digests)
CHECK
[ "$failed" -eq 0 ] && echo "patterns, counts and the long sheet under cmd.exe: as expected"
exit "$failed"
