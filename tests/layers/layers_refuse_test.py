#!/usr/bin/env python3
"""The layer check refuses what breaks the map: a library that includes a layer above it, a link
the map does not allow, and files of one folder that include each other. Each case adds a file
of its own to the build's real description of its targets and runs scripts/check-layers on it."""
import os
import subprocess
import sys
import tempfile

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-layers")
MAP = os.path.join(SOURCE_ROOT, "docs", "ARCHITECTURE.md")


def run_check(targets_text, folder):
    targets = os.path.join(folder, "targets.txt")
    with open(targets, "w", encoding="utf-8") as out:
        out.write(targets_text)
    done = subprocess.run([CHECK, "--map", MAP, "--targets", targets, "--source-root", SOURCE_ROOT],
                          capture_output=True, text=True)
    return done.returncode, done.stderr


def with_added(description, target, key, items):
    """The description with `items` added to the `key` line ("sources", "links") of `target`."""
    lines, current = [], None
    for line in description.splitlines():
        if line.startswith("target "):
            current = line[len("target "):]
        if current == target and line.startswith(key + " "):
            line = line + ";" + ";".join(items)
        lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    description = open(sys.argv[1], encoding="utf-8").read()
    failures = []
    # The probe files live in src/ (where the check resolves includes), removed afterwards.
    with tempfile.TemporaryDirectory(dir=os.path.join(SOURCE_ROOT, "src", "svg")) as probe, \
            tempfile.TemporaryDirectory() as scratch:
        upward = os.path.join(probe, "upward.cpp")
        with open(upward, "w") as out:
            out.write('#include "ui/my_app.h"\n#include "svg/svg_parser.h"\n')
        first, second = os.path.join(probe, "first.cpp"), os.path.join(probe, "second.cpp")
        with open(first, "w") as out:
            out.write('#include "second.h"\n')
        with open(os.path.join(probe, "second.h"), "w") as out:
            out.write("#pragma once\n")
        with open(second, "w") as out:
            out.write('#include "first.h"\n')
        with open(os.path.join(probe, "first.h"), "w") as out:
            out.write("#pragma once\n")
        relative = lambda path: os.path.relpath(path, SOURCE_ROOT)

        cases = [
            ("the real build", description, None),
            ("an upward include", with_added(description, "brinzola_svg_core", "sources", [upward]),
             f"{relative(upward)} includes src/ui/my_app.h: brinzola_svg_core may not use brinzola_ui"),
            ("a sideways link", with_added(description, "brinzola_zvuk", "links", ["brinzola_platform"]),
             "brinzola_zvuk links brinzola_platform, which the map does not let it use"),
            ("a cycle of files", with_added(description, "brinzola_gra", "sources", [first, second]),
             f"files include each other in a cycle: {relative(first)[:-4]}, {relative(second)[:-4]}"),
        ]
        for name, text, expected in cases:
            status, output = run_check(text, scratch)
            if expected is None and status != 0:
                failures.append(f"{name}: refused\n{output}")
            if expected is not None and (status != 1 or expected not in output):
                failures.append(f"{name}: expected status 1 and\n  {expected}\ngot {status}:\n{output}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(cases) - len(failures)} of {len(cases)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
