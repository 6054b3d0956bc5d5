#!/usr/bin/env python3
"""The program's folders include one another in one direction only.

Each folder of app/ stands on a layer; a file may include its own folder and
the folders of the layers below its own, never a folder of its own layer or
above. docs/architecture.md draws the same order. The laboratory plug-ins
(plugins/) build against their interface, the framework and schema/ alone:
none of their files includes app/. Prints every include that runs the wrong
way and exits 1 when there is one.
"""
import os
import re
import sys

LAYERS = [
    ["documents"],
    ["reference"],
    ["patients"],
    ["claims", "clinical", "schedule"],
    ["accounts", "ministry"],
    ["comms"],
    ["admin"],
    ["shell"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"app/([^/"]+)/')


def app_includes(base):
    """Every include of a folder of app/ in the sources below base: the
    file, the line number and the folder included."""
    for here, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(here, name)
            with open(path, encoding="latin-1") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield path, number, m.group(1)


def wrong_way(root):
    app = os.path.join(root, "app")
    found = []
    unknown = set()
    for folder in sorted(os.listdir(app)):
        base = os.path.join(app, folder)
        if not os.path.isdir(base):
            continue
        if folder not in RANK:
            unknown.add(folder)
            continue
        for path, number, target in app_includes(base):
            if target == folder:
                continue
            if target not in RANK:
                unknown.add(target)
            elif RANK[target] >= RANK[folder]:
                found.append(f"{os.path.relpath(path, root)}:{number}: {folder} includes {target}")
    return found, unknown


def plugins_including_app(root):
    return [f"{os.path.relpath(path, root)}:{number}: a plug-in includes app/"
            for path, number, _ in app_includes(os.path.join(root, "plugins"))]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    found, unknown = wrong_way(os.path.abspath(root))
    found += plugins_including_app(os.path.abspath(root))
    for line in found:
        print(line)
    for folder in sorted(unknown):
        print(f"app/{folder}: a folder without a layer (add it to the layers and to docs/architecture.md)")
    return 1 if found or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
