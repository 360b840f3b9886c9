#!/bin/sh
# File patterns and folders as a Windows user types them, run by cmd.exe
# under Wine from a batch file, with the suite's booted prefix:
#
#   patterns.sh EXE EXAMPLES
#
# The tool expands "*" and "?" itself: with folder parts, relative and
# absolute, in any letter case, in name order as dir /on lists them; a
# name that only its short name would match (old.sesx through OLD~1.SES),
# hidden files and backups are left out; a pattern that matches nothing is
# refused; a folder stands for its files; a plain command line is as it
# was. The whole output and every status are compared.
set -eu
exe=$1 examples=$2
: "${WINEPREFIX:?the suite's prefix}"
root="$WINEPREFIX/drive_c/rdz-patterns"
rm -rf "$root"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/run/my profiles" "$root/keys" "$root/run/empty"
profiles="$root/run/my profiles"
cp "$examples/office.ses" "$profiles/office.ses"
cp "$examples/branch.ses" "$profiles/Branch.ses"
cp "$examples/branch.ses" "$profiles/alpha.ses"
cp "$examples/office.ses" "$profiles/old.sesx"
cp "$examples/office.ses" "$profiles/office.ses.bak"
cp "$examples/office.ses" "$profiles/secret.ses"
cp "$examples/office.key" "$root/keys/office.key"
cp "$exe" "$root/run/rareduzuver.exe"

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
    'echo status %ERRORLEVEL%'

expected='my profiles\alpha.ses: OK
my profiles\Branch.ses: OK
my profiles\office.ses: OK
status 0
my profiles\alpha.ses: OK
my profiles\Branch.ses: OK
my profiles\office.ses: OK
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
status 0
rareduzuver: empty holds no .ses, .key, .bar or .pad file
status 8
Error opening file my profiles\*.ses
rc=123
status 8'

# The system's message after rc= is Wine's wording, not the tool's.
actual=$(cd "$root/run" && wine cmd /c patterns.bat </dev/null 2>/dev/null | tr -d '\r' | sed 's/^\(rc=[0-9]*\) msg=.*/\1/')
if [ "$actual" != "$expected" ]; then
    echo "cmd.exe printed:"
    printf "%s\n" "$actual"
    echo "expected:"
    printf "%s\n" "$expected"
    exit 1
fi
echo "patterns and folders under cmd.exe: as expected"
