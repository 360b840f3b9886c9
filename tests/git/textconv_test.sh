#!/bin/sh
# git diff of parameter files through the README's recipe: a .gitattributes
# line per kind and `git config diff.rareduzuver.textconv "TOOL --textconv"`.
# A changed setting or binding must show as exactly its own line, before and
# after, and nothing about the temporary files git hands the tool.
# Usage: textconv_test.sh TOOL EXAMPLES_FOLDER
set -eu
tool=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work" WINEPREFIX="$work/prefix" GIT_CONFIG_NOSYSTEM=1 LC_ALL=C
git init -q profiles
cd profiles
git config user.email admin@example.org
git config user.name admin
printf '*.ses diff=rareduzuver\n*.key diff=rareduzuver\n*.bar diff=rareduzuver\n*.pad diff=rareduzuver\n' >.gitattributes
git config diff.rareduzuver.textconv "\"$tool\" --textconv"
cp "$examples/office.ses" "$examples/office.key" .
git add .
git commit -qm "as installed"

# Window Width, 16 bits at 96, from 1024 to 1280; key 37 (Tab) Ctrl, the
# cell at 24 + 8 * 37 + 2 * 2, to Oper 6.
printf '\000\005' | dd of=office.ses bs=1 seek=96 conv=notrunc 2>/dev/null
printf '\006\006' | dd of=office.key bs=1 seek=324 conv=notrunc 2>/dev/null
git commit -qam "wider window, another font key"

changed=$(git show --format= HEAD | grep '^[-+]' | grep -v '^---' | grep -v '^+++')
expected='-Window Width:                  1024
+Window Width:                  1280'
ses=$(git show --format= HEAD -- office.ses | grep '^[-+]' | grep -v '^---' | grep -v '^+++')
if [ "$ses" != "$expected" ]; then
    printf 'session diff:\n%s\nexpected:\n%s\n' "$ses" "$expected"
    exit 1
fi
key=$(git show --format= HEAD -- office.key | grep '^[-+]' | grep -v '^---' | grep -v '^+++')
case "$key" in
    "- 37  Tab       Ctrl      "*"
+ 37  Tab       Ctrl      Oper      0  0  FontSelect"*) ;;
    *) printf 'key table diff:\n%s\n' "$key"; exit 1 ;;
esac
if [ "$(printf '%s\n' "$changed" | wc -l)" -ne 4 ]; then
    printf 'more lines changed than two settings:\n%s\n' "$changed"
    exit 1
fi
echo "git diff shows the changed setting and binding only"
