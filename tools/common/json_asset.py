"""The one writer of the generators' plain JSON assets: one-space indent, ASCII, a final newline, so a
rerun writes the same bytes."""

import json
import os


def write_json(path, value):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(value, f, indent=1)
        f.write("\n")
    print("wrote", path)
