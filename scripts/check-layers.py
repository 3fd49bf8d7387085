#!/usr/bin/env python3
"""Prints every include in src/ that points up the layers, and fails on one.

The layers, lowest first; a folder may include its own headers and those of
the layers below it. widgets/ and records/ stand side by side: neither uses
the other.
"""
import pathlib
import re
import sys

LAYERS = {
    "platform": 0,
    "screen": 1,
    "widgets": 2,
    "records": 2,
    "script": 3,
    "quiz": 4,
    "progress": 5,
    "shell": 6,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)


def upward_includes(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(src).parts
        if len(parts) < 2 or parts[0] not in LAYERS:
            continue  # main.cpp sits above every layer
        own = parts[0]
        text = path.read_text(encoding="utf-8")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if target not in LAYERS or target == own:
                continue
            if LAYERS[target] >= LAYERS[own]:
                line = text.count("\n", 0, match.start()) + 1
                yield f"{path}:{line}: {own}/ includes {match.group(0).split()[-1]} ({target}/ is not below {own}/)"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent
    faults = list(upward_includes(root / "src"))
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward includes" if faults else "no upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
