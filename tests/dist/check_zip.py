"""The Windows zip as a user unpacks it: the executable, the README, and
every file of docs/ that the README and the docs link to, each byte for
byte as in the source.

    check_zip.py ZIP SOURCE_DIR
"""
import os
import re
import sys
import zipfile


def linked_files(source, name, seen):
    """The files of the source that `name` links to, and theirs, in turn."""
    if name in seen:
        return
    seen.add(name)
    folder = os.path.dirname(name)
    with open(os.path.join(source, name), encoding="utf-8") as text:
        content = text.read()
    # Markdown links, and paths written out in the text (docs/usage.md).
    for target in re.findall(r"\]\(([^)#\s]+)", content) + re.findall(r"\b(docs/[\w./-]+\.(?:md|png))", content):
        if "://" in target:
            continue
        path = os.path.normpath(os.path.join(folder, target) if not target.startswith("docs/") else target)
        if os.path.isfile(os.path.join(source, path)) and path.endswith(".md"):
            linked_files(source, path, seen)
        elif os.path.isfile(os.path.join(source, path)):
            seen.add(path)


def main():
    archive, source = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(archive) as package:
        held = {info.filename: info for info in package.infolist() if not info.is_dir()}
        wanted = set()
        linked_files(source, "README.md", wanted)
        failed = []
        for name in sorted(wanted | {"rareduzuver.exe"}):
            if name not in held:
                failed.append(f"{name} is not in the zip")
            elif name != "rareduzuver.exe":
                with open(os.path.join(source, name), "rb") as original:
                    if package.read(name) != original.read():
                        failed.append(f"{name} differs from the source")
    for line in failed:
        print(line)
    print(f"{len(wanted) + 1 - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
