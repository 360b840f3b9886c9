#!/bin/sh
# File patterns and folders as a Windows user types them, run by cmd.exe
# under Wine from a batch file, with the suite's booted prefix:
#
#   patterns.sh EXE EXAMPLES
#
# The tool expands "*" and "?" itself: with folder parts, relative and
# absolute, in any letter case, in name order as dir /on lists them; a
# name that only its short name would match (old.sesx through OLD~1.SES),
# hidden files (said after the report) and backups are left out; a pattern that matches nothing is
# refused; a folder stands for its files; a plain command line is as it
# was. With --recurse a pattern matches in every folder below, as dir /s
# does. A file named twice (by a short name, in other letters) is one file.
# --files-from reads a UTF-16 list, a file or a pipe. The whole output and
# every status are compared.
set -eu
exe=$1 examples=$2
: "${WINEPREFIX:?the suite's prefix}"
root="$WINEPREFIX/drive_c/rdz-patterns"
rm -rf "$root"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/run/my profiles" "$root/keys" "$root/run/empty" "$root/run/Tree/sub/deeper"
profiles="$root/run/my profiles"
cp "$examples/office.ses" "$profiles/office.ses"
cp "$examples/branch.ses" "$profiles/Branch.ses"
cp "$examples/branch.ses" "$profiles/alpha.ses"
cp "$examples/office.ses" "$profiles/old.sesx"
cp "$examples/office.ses" "$profiles/office.ses.bak"
cp "$examples/office.ses" "$profiles/secret.ses"
cp "$examples/office.key" "$root/keys/office.key"
cp "$examples/office.ses" "$root/run/Tree/a.ses"
cp "$examples/office.key" "$root/run/Tree/b.key"
cp "$examples/office.ses" "$root/run/Tree/sub/c.ses"
cp "$examples/office.ses" "$root/run/Tree/sub/e.SES"
cp "$examples/office.ses" "$root/run/Tree/sub/deeper/d.ses"
mkdir "$root/run/intl"
cp "$examples/office.ses" "$root/run/intl/caf$(printf '\303\251').ses"
cp "$exe" "$root/run/rareduzuver.exe"
# The lists: UTF-16 with its byte order mark, as PowerShell 5.1 writes
# them, naming a file beyond ASCII and one file twice; UTF-8 for the pipe.
printf '\377\376' > "$root/run/list16.txt"
printf 'intl\\caf\303\251.ses\r\nmy profiles\\office.ses\r\nMY PROFILES\\OFFICE.SES\r\n' |
    iconv -f UTF-8 -t UTF-16LE >> "$root/run/list16.txt"
printf 'Tree\\sub\\c.ses\r\nTree\\a.ses\r\n' > "$root/run/list8.txt"

# Each command is followed by its status.
printf '%s\r\n' > "$root/run/patterns.bat" \
    '@echo off' \
    'attrib +h "my profiles\secret.ses"' \
    'rareduzuver.exe --check "my profiles\*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check "my profiles\*.SES"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check ..\keys\*.key' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check "C:\rdz-patterns\run\my profiles\o*.ses" "my profiles\?ranch.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --table --diff "my profiles\a*.ses" "my profiles\?RANCH.se?"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check *.nothing "my profiles\*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check "my profiles"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check empty' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe "my profiles\*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check --recurse "Tree\*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check "Tree\*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check --recurse Tree\*.nothing' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --table --diff --recurse Tree' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --table --diff --recurse --kind ses Tree' \
    'echo status %ERRORLEVEL%' \
    'for %%I in ("my profiles\office.ses") do rareduzuver.exe --check "my profiles\office.ses" "%%~sI" "MY PROFILES\OFFICE.SES" "my profiles\o*.ses"' \
    'echo status %ERRORLEVEL%' \
        'type list8.txt | rareduzuver.exe --check --files-from - Tree\a.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check --files-from - < list8.txt' \
    'echo status %ERRORLEVEL%'

expected='my profiles\alpha.ses: OK
my profiles\Branch.ses: OK
my profiles\office.ses: OK
rareduzuver: 1 hidden file left out (--hidden takes it)
status 0
my profiles\alpha.ses: OK
my profiles\Branch.ses: OK
my profiles\office.ses: OK
rareduzuver: 1 hidden file left out (--hidden takes it)
status 0
..\keys\office.key: OK
status 0
C:\rdz-patterns\run\my profiles\office.ses: OK
my profiles\Branch.ses: OK
status 0

Table of 2 SES files

Files are identical
status 0
rareduzuver: no file matches *.nothing
status 8
my profiles\alpha.ses: OK
my profiles\Branch.ses: OK
my profiles\office.ses: OK
rareduzuver: 1 hidden file left out (--hidden takes it)
status 0
rareduzuver: empty holds no .ses, .key, .bar or .pad file
status 8
Error opening file my profiles\*.ses
rc=123
status 8
Tree\a.ses: OK
Tree\sub\c.ses: OK
Tree\sub\e.SES: OK
Tree\sub\deeper\d.ses: OK
status 0
Tree\a.ses: OK
status 0
rareduzuver: no file matches Tree\*.nothing
status 8
rareduzuver: --table takes files of one kind, and Tree holds .ses and .key files: choose one with --kind ses, key, bar or pad (see rareduzuver --help)
status 8

Table of 4 SES files

Files are identical
status 0
my profiles\office.ses: OK
status 0
Tree\a.ses: OK
Tree\sub\c.ses: OK
status 0
Tree\sub\c.ses: OK
Tree\a.ses: OK
status 0'

# The system's message after rc= is Wine's wording, not the tool's.
actual=$(cd "$root/run" && wine cmd /c patterns.bat </dev/null 2>/dev/null | tr -d '\r' | sed 's/^\(rc=[0-9]*\) msg=.*/\1/')
if [ "$actual" != "$expected" ]; then
    echo "cmd.exe printed:"
    printf "%s\n" "$actual"
    echo "expected:"
    printf "%s\n" "$expected"
    exit 1
fi
# A name beyond ASCII: Wine maps it to the Linux name through the locale,
# so this batch runs in a UTF-8 one. The output file holds it as UTF-8,
# line ends as CR LF.
printf '%s\r\n' > "$root/run/list16.bat" \
    '@echo off' \
    'rareduzuver.exe --get "Session Name" --files-from list16.txt --output got16.txt' \
    'echo status %ERRORLEVEL%'
status=$(cd "$root/run" && LC_ALL=C.UTF-8 wine cmd /c list16.bat </dev/null 2>/dev/null | tr -d '\r')
if [ "$status" != "status 0" ]; then
    echo "--files-from list16.txt: $status"
    exit 1
fi
got=$(od -c "$root/run/got16.txt")
wanted=$(printf 'intl\\caf\303\251.ses: Office\r\nmy profiles\\office.ses: Office\r\n' | od -c)
if [ "$got" != "$wanted" ]; then
    echo "--files-from list16.txt wrote:"
    printf "%s\n" "$got"
    echo "expected:"
    printf "%s\n" "$wanted"
    exit 1
fi
echo "patterns and folders under cmd.exe: as expected"
