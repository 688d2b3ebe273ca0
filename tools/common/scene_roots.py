"""The generators' one writer of root objects into a scene that several tools share (scenes/Game.json):
one compact line per root object, replaced where it stands."""

import json


def compact(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def place_roots(scene_path, ours):
    """Puts our root objects into the scene, one line each: an earlier line of ours is replaced where it
    stands, so that rerunning a tool leaves the scene's order alone; new ones go at the end."""
    with open(scene_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    by_name = {o["name"]: o for o in ours}
    placed = set()
    end = max(i for i, line in enumerate(lines) if line.strip() == "]")
    kept = []
    for line in lines[:end]:
        stripped = line.strip().rstrip(",")
        if stripped.startswith("{") and stripped.endswith("}"):
            try:
                name = json.loads(stripped).get("name")
            except ValueError:
                name = None
            if name in by_name:
                if name in placed:
                    continue
                placed.add(name)
                line = "  " + compact(by_name[name]) + ","
        kept.append(line)
    while kept and not kept[-1].strip():
        kept.pop()
    fresh = [o for o in ours if o["name"] not in placed]
    if fresh:
        kept[-1] = kept[-1].rstrip(",") + ","
        kept.append(",\n".join("  " + compact(o) for o in fresh))
    else:
        kept[-1] = kept[-1].rstrip(",")
    text = "\n".join(kept + lines[end:])
    json.loads(text)
    with open(scene_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
