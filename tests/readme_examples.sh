#!/bin/sh
# The README's examples, run as written on copies of the bundled examples:
#
#   readme_examples.sh shell TOOL README EXAMPLES
#       every "$ " line (git's aside) by sh, with the tool first on PATH;
#   readme_examples.sh cmd EXE README EXAMPLES
#       every "C:\> " line (git's aside) by cmd.exe under Wine, from a batch
#       file (its "%" doubled, as a batch file needs), in the suite's prefix.
#
# Each line must end with status 0 and print no refusal ("rareduzuver: ...",
# a failed open other than the missing key.lst); after the last, the undo
# of the --set example must have brought every profile back byte for byte.
set -eu
mode=$1 tool=$2 readme=$3 examples=$4
case "$mode" in
shell)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    prompt='    $ '
    ;;
cmd)
    : "${WINEPREFIX:?the suite's prefix}"
    work="$WINEPREFIX/drive_c/rdz-readme"
    rm -rf "$work"
    trap 'rm -rf "$work"' EXIT
    prompt='    C:\> '
    ;;
*)
    echo "usage: readme_examples.sh shell|cmd TOOL README EXAMPLES"
    exit 2
    ;;
esac
mkdir -p "$work/run" "$work/bin"
cp "$examples"/*.ses "$examples"/*.key "$examples"/*.bar "$examples"/*.pad "$work/run/"
if [ "$mode" = shell ]; then
    ln -s "$tool" "$work/bin/rareduzuver"
else
    cp "$tool" "$work/run/rareduzuver.exe"
fi

failed=0
count=0
grep -F -- "$prompt" "$readme" | cut -c$((${#prompt} + 1))- | grep -v '^git ' > "$work/lines"
while IFS= read -r line; do
    count=$((count + 1))
    if [ "$mode" = shell ]; then
        out=$(cd "$work/run" && PATH="$work/bin:$PATH" HOME="$work" WINEPREFIX="$work/prefix" sh -c "$line" 2>&1 </dev/null) && status=0 || status=$?
    else
        printf '@echo off\r\n%s\r\nexit %%ERRORLEVEL%%\r\n' "$(printf '%s' "$line" | sed 's/%/%%/g')" \
            > "$work/run/example.bat"
        (cd "$work/run" && wine cmd /c example.bat >"$work/out" 2>/dev/null </dev/null) && status=0 || status=$?
        out=$(tr -d '\r' < "$work/out")
    fi
    refused=$(printf '%s\n' "$out" | grep -E '^rareduzuver: |^Error opening file ' | grep -v 'TarnuTN3270.key\.lst' || true)
    if [ "$status" -ne 0 ] || [ -n "$refused" ]; then
        echo "FAILED ($status): $line"
        printf '%s\n' "$out" | head -5
        failed=1
    fi
done < "$work/lines"
for profile in "$examples"/*.ses; do
    if ! cmp -s "$profile" "$work/run/$(basename "$profile")"; then
        echo "FAILED: $(basename "$profile") was not brought back by the undo"
        failed=1
    fi
done
[ "$count" -gt 5 ] || { echo "FAILED: only $count examples found"; exit 1; }
[ "$failed" -eq 0 ] && echo "$count README examples ($mode) ran as written"
exit "$failed"
