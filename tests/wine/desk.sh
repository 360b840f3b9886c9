#!/bin/sh
# Windows as an administrator's desk leaves it, run by cmd.exe under Wine
# with the suite's booted prefix:
#
#   desk.sh EXE EXAMPLES
#
# Names beyond ASCII matched and listed as Windows does ("É*.ses" from a
# batch file saved in code page 437, as cmd.exe reads one, finds
# école.ses; the order is that of dir /on); the "\\?\" and "\\.\" prefixes
# taken as paths, not patterns; hidden and system files left out, counted
# and said, taken with --hidden; and the console: what a run shows there
# (WriteConsoleW) reads right whatever the console's code page (437 here,
# as in a new cmd.exe window), while a redirected output keeps its bytes.
# Wine maps names beyond ASCII to the Linux names through the locale, so
# this runs in a UTF-8 one. The whole output and every status are compared.
set -eu
exe=$1 examples=$2
: "${WINEPREFIX:?the suite's prefix}"
export LC_ALL=C.UTF-8
root="$WINEPREFIX/drive_c/rdz-desk"
rm -rf "$root"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/run"
run="$root/run"
e_acute=$(printf '\303\251') E_acute=$(printf '\303\211')
for name in office alpha "${e_acute}cole" "${E_acute}clair" ecole-b hiker Zeta hidden system; do
    cp "$examples/office.ses" "$run/$name.ses"
done
cp "$exe" "$run/rareduzuver.exe"
failed=0

# Compares $2 (what ran) with $3 (what was expected), named $1.
check() {
    if [ "$2" != "$3" ]; then
        echo "$1 printed:"
        printf '%s\n' "$2"
        echo "expected:"
        printf '%s\n' "$3"
        failed=1
    fi
}

# --- From a batch file, as typed into cmd.exe ---------------------------
# Saved in code page 437, where "É" is the byte 90; each command followed
# by its status.
printf '%s\r\n' \
    '@echo off' \
    'attrib +h hidden.ses' \
    'attrib +s system.ses' \
    'rareduzuver.exe --check "É*.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check *.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check s*.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --json --get "Session Name" h*.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --hidden --check h*.ses s*.ses' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --check "\\?\C:\rdz-desk\run\office.ses" "\\?\C:\rdz-desk\run\a*.ses" "\\.\C:\rdz-desk\run\Zeta.ses"' \
    'echo status %ERRORLEVEL%' \
    'rareduzuver.exe --dry-run --set "Session Name" Office *.ses' \
    'echo status %ERRORLEVEL%' \
    'dir /b /on *.ses > dir-order.txt' |
    iconv -f UTF-8 -t CP437 > "$run/desk.bat"

expected="${E_acute}clair.ses: OK
${e_acute}cole.ses: OK
status 0
alpha.ses: OK
${E_acute}clair.ses: OK
${e_acute}cole.ses: OK
ecole-b.ses: OK
hiker.ses: OK
office.ses: OK
Zeta.ses: OK
rareduzuver: 2 hidden files left out (--hidden takes them)
status 0
rareduzuver: no file matches s*.ses; 1 hidden file left out (--hidden takes it)
status 8
{
  \"schema\": 1,
  \"hiddenLeftOut\": 1,
  \"path\": \"Session Name\",
  \"values\": [
    {\"file\": \"hiker.ses\", \"value\": \"Office\"}
  ]
}
status 0
hidden.ses: OK
hiker.ses: OK
system.ses: OK
status 0
\\\\?\\C:\\rdz-desk\\run\\office.ses: OK
\\\\?\\C:\\rdz-desk\\run\\alpha.ses: OK
\\\\.\\C:\\rdz-desk\\run\\Zeta.ses: OK
status 0

Comparing SES files alpha.ses : alpha.ses

Files are identical

Comparing SES files ${E_acute}clair.ses : ${E_acute}clair.ses

Files are identical

Comparing SES files ${e_acute}cole.ses : ${e_acute}cole.ses

Files are identical

Comparing SES files ecole-b.ses : ecole-b.ses

Files are identical

Comparing SES files hiker.ses : hiker.ses

Files are identical

Comparing SES files office.ses : office.ses

Files are identical

Comparing SES files Zeta.ses : Zeta.ses

Files are identical

Dry run: no file was written.
rareduzuver: 2 hidden files left out (--hidden takes them)
status 0"
actual=$(cd "$run" && wine cmd /c desk.bat </dev/null 2>/dev/null | tr -d '\r' | sed 's/^\(rc=[0-9]*\) msg=.*/\1/')
check "desk.bat" "$actual" "$expected"

# The tool's order is the order of dir /on, hidden files aside (Wine's
# dir writes a file in the ANSI code page).
dir_order=$(iconv -f CP1252 -t UTF-8 < "$run/dir-order.txt" | tr -d '\r' | grep -v -e '^hidden' -e '^system')
tool_order=$(printf '%s\n' "$actual" | sed -n '4,10s/: OK$//p')
check "dir /b /on" "$dir_order" "$tool_order"

# --- On a console --------------------------------------------------------
# script(1) gives the run a terminal, which Wine makes the console of the
# process (code page 437, as a new cmd.exe window has); what Wine's console
# draws there is read back as text: cursor moves to the right become blanks,
# other control sequences and CRs are dropped. A profile whose Session Name
# is "Zürich" (the byte FC).
(cd "$run" && wine rareduzuver.exe --set "Session Name" "Z$(printf '\303\274')rich" --no-backup alpha.ses) >/dev/null 2>&1
on_console() {
    (cd "$run" && script -qec "wine rareduzuver.exe $*" /dev/null </dev/null 2>/dev/null) | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-8", "replace")
text = re.sub(r"\x1b\[(\d*)C", lambda move: " " * int(move.group(1) or 1), text)
sys.stdout.write(re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r", "", text))'
}
Zurich="Z$(printf '\303\274')rich"
check "--get on the console" "$(on_console "--get 'Session Name' alpha.ses ${e_acute}cole.ses")" \
    "alpha.ses: $Zurich
${e_acute}cole.ses: Office"
check "a plain listing on the console" "$(on_console alpha.ses | grep '^Session Name:')" \
    "Session Name:                  $Zurich"
# Into a pipe the bytes stay as the README says: the name in UTF-8, the
# value as the file holds it.
piped=$(cd "$run" && wine rareduzuver.exe --get "Session Name" alpha.ses "${e_acute}cole.ses" </dev/null 2>/dev/null | od -An -c | tr -s ' ')
check "--get into a pipe" "$piped" "$(printf 'alpha.ses: Z\374rich\r\n\303\251cole.ses: Office\r\n' | od -An -c | tr -s ' ')"

[ "$failed" -eq 0 ] && echo "names, prefixes, hidden files and the console under cmd.exe: as expected"
exit "$failed"
