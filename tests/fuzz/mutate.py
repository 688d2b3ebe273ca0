#!/usr/bin/env python3
"""Mutation driver for the fuzzing harness (dunor_fuzz).

Seeds are the committed scenes, templates and project file, and the object-graph texts in
tests/fuzz/seeds. Each mutant stacks a few mutations (truncation, byte flips, wrong types, huge and
non-finite numbers, deep nesting, unknown "$type", dangling references, cycles) on one seed. Mutants
run through the harness in batches; a crash, a sanitizer report or a hang fails the run and prints
the failing input. The same --seed gives the same mutants.
"""
import argparse
import concurrent.futures
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_SEED_BYTES = 100_000  # the city scene is left out: a mutant of it costs seconds under the sanitizers
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer")


def collect_seeds(assets):
    seeds = []
    for kind, folder in (("scene", "scenes"), ("template", "templates")):
        for base, _, files in sorted(os.walk(os.path.join(assets, folder))):
            for name in sorted(files):
                full = os.path.join(base, name)
                if name.endswith(".json") and os.path.getsize(full) <= MAX_SEED_BYTES:
                    seeds.append((kind, os.path.relpath(full, assets), open(full, encoding="utf-8").read()))
    seeds.append(("project", "project.json", open(os.path.join(assets, "project.json"), encoding="utf-8").read()))
    seed_dir = os.path.join(HERE, "seeds")
    for name in sorted(os.listdir(seed_dir)):
        seeds.append(("graph", "seeds/" + name, open(os.path.join(seed_dir, name), encoding="utf-8").read()))
    return seeds


class Raw:
    """Text put into the output as it stands: numbers JSON cannot hold, nesting Python cannot recurse."""

    def __init__(self, text):
        self.text = text


def dump(value):
    raws = []

    def encode(v):
        if isinstance(v, Raw):
            raws.append(v.text)
            return "\u0000raw%d\u0000" % (len(raws) - 1)
        if isinstance(v, dict):
            return {k: encode(x) for k, x in v.items()}
        if isinstance(v, list):
            return [encode(x) for x in v]
        return v

    text = json.dumps(encode(value))
    for i, raw in enumerate(raws):
        text = text.replace('"\\u0000raw%d\\u0000"' % i, raw)
    return text


def nodes(value, out=None):
    """Every (container, key) under value, so that a mutation can replace one."""
    if out is None:
        out = []
    if isinstance(value, dict):
        for k in list(value):
            out.append((value, k))
            nodes(value[k], out)
    elif isinstance(value, list):
        for i in range(len(value)):
            out.append((value, i))
            nodes(value[i], out)
    return out


def deep(rng):
    depth = rng.choice([60, 120, 300, 600, 3000, 30000])
    shape = rng.randrange(4)
    if shape == 0:
        return Raw("[" * depth + "0" + "]" * depth)
    if shape == 1:
        return Raw('{"name":"n","children":[' * depth + '{"name":"leaf"}' + "]}" * depth)
    if shape == 2:  # keys after a deep member: the shape that made parsing quadratic
        return Raw('{"a":' * depth + "1" + ',"b":2}' * depth)
    return Raw('{"$type":"System.Object","v":' * depth + "null" + "}" * depth)


NUMBERS = ["1e999", "-1e999", "1e308", "-1e308", "9223372036854775808", "-9223372036854775809",
           "18446744073709551616", "2147483648", "-2147483649", "4294967296", "-0.0", "1e-320", '"NaN"',
           '"Infinity"', '"-Infinity"', "123456789012345678901234567890"]
OTHER_TYPES = [0, -1, 1.5, "x", "", [], {}, None, True, [1, "a", None], {"x": 1}]
TYPE_NAMES = ["Nope.Type", "", "System.Int32" + "[]" * 40, "List<" * 40 + "Int32" + ">" * 40, "Engine.GameObject",
              "Engine.Transform", "Map<String,", "System.Object[]", "Test.Unknown[]", 7]
DANGLING = ["Missing/Object", "../Up", "", {"$ref": "999"}, {"object": "Nowhere", "component": "Nope"},
            "templates/none.json", "../../etc/passwd.json", "/etc/passwd"]


def mutate_tree(tree, kind, path, rng, notes):
    choices = nodes(tree)
    pick = lambda: rng.choice(choices) if choices else None
    m = rng.choice(["type", "number", "deep", "$type", "dangling", "cycle", "drop", "duplicate"])
    notes.append(m)
    target = pick()
    if target is None:
        return Raw(rng.choice(NUMBERS)) if m == "number" else deep(rng)
    container, key = target
    if m == "type":
        # A copy: the shared sample, once inside a tree, would carry later mutants' edits (even itself).
        container[key] = copy.deepcopy(rng.choice(OTHER_TYPES))
    elif m == "number":
        numeric = [(c, k) for c, k in choices if isinstance(c[k], (int, float)) and not isinstance(c[k], bool)]
        c, k = rng.choice(numeric) if numeric else target
        c[k] = Raw(rng.choice(NUMBERS))
    elif m == "deep":
        container[key] = deep(rng)
    elif m == "$type":
        dicts = [v for c, k in choices for v in [c[k]] if isinstance(v, dict)] + [tree] * isinstance(tree, dict)
        if dicts:
            rng.choice(dicts)["$type"] = rng.choice(TYPE_NAMES)
    elif m == "dangling":
        strings = [(c, k) for c, k in choices if isinstance(c[k], str)]
        c, k = rng.choice(strings) if strings else target
        c[k] = copy.deepcopy(rng.choice(DANGLING))
    elif m == "cycle":
        if kind == "graph" and isinstance(tree, dict):
            tree["$id"] = "1"
            container[key] = {"$ref": "1"}
        elif kind in ("template", "scene"):
            # An instance of the file itself, or of another committed template, somewhere inside.
            own = path if kind == "template" else "templates/ui/LogLine.json"
            container[key] = {"template": rng.choice([own, "templates/props/Bench.json"]),
                              "children": [{"template": own}]}
        else:
            container[key] = {"$id": "1", "next": {"$ref": "1"}}
    elif m == "drop":
        if isinstance(container, dict):
            del container[key]
        else:
            container.pop(key)
    elif m == "duplicate":
        if isinstance(container, list) and container:
            container.extend([container[key]] * rng.randrange(1, 50))
        elif isinstance(container, dict):
            container[key + "2"] = container[key]
    return tree


def make_mutant(seed, rng):
    kind, path, text = seed
    notes = []
    try:
        tree = json.loads(text)
    except ValueError:
        tree = None
    out = text
    if tree is not None and rng.random() < 0.8:
        for _ in range(rng.randrange(1, 4)):
            tree = mutate_tree(tree, kind, path, rng, notes)
            if isinstance(tree, Raw):
                break
        out = tree.text if isinstance(tree, Raw) else dump(tree)
    if rng.random() < 0.25 or not notes:
        data = bytearray(out.encode("utf-8"))
        if rng.random() < 0.5 and data:
            cut = rng.randrange(len(data))
            data = data[:cut]
            notes.append("truncate@%d" % cut)
        else:
            for _ in range(rng.randrange(1, 9)):
                if data:
                    at = rng.randrange(len(data))
                    data[at] = rng.randrange(256)
            notes.append("flip")
        return kind, path, bytes(data), notes
    return kind, path, out.encode("utf-8"), notes


def run_batch(harness, root, batch, timeout):
    lines = "".join("%s %s\n" % (kind, rel) for kind, rel, _ in batch)
    try:
        p = subprocess.run([harness, "--root", root], input=lines.encode(), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=timeout)
        output, failed, why = p.stdout.decode(errors="replace"), p.returncode != 0, "exit status %d" % p.returncode
    except subprocess.TimeoutExpired as e:
        output, failed, why = (e.stdout or b"").decode(errors="replace"), True, "no answer in %d s" % timeout
    if any(mark in output for mark in SANITIZER_MARKS):
        failed, why = True, "sanitizer report"
    if not failed:
        return None
    # The input that was started and never finished.
    current = None
    for line in output.splitlines():
        if line.startswith("fuzz: ok"):
            current = None
        elif line.startswith("fuzz: "):
            current = line[len("fuzz: "):]
    return why, current, output


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--harness", required=True)
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--batch", type=int, default=25)
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", "4")))
    ap.add_argument("--timeout", type=int, default=300, help="seconds one batch may take")
    args = ap.parse_args()

    assets = os.path.abspath(args.assets)
    seeds = collect_seeds(assets)
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="dunor-fuzz-")
    # The committed assets, through links, beside a folder of mutants: templates and scenes they refer
    # to load as in the game.
    for entry in os.listdir(assets):
        os.symlink(os.path.join(assets, entry), os.path.join(root, entry))
    os.mkdir(os.path.join(root, "fuzz"))
    mutants = {}
    batches = []
    for n in range(args.count):
        kind, path, data, notes = make_mutant(seeds[n % len(seeds)], rng)
        rel = "fuzz/%05d.json" % n
        with open(os.path.join(root, rel), "wb") as f:
            f.write(data)
        mutants[rel] = (kind, path, notes)
        if not batches or len(batches[-1]) >= args.batch:
            batches.append([])
        batches[-1].append((kind, rel, data))

    failure = None
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for result in pool.map(lambda b: run_batch(args.harness, root, b, args.timeout), batches):
            if result and not failure:
                failure = result
    if failure:
        why, current, output = failure
        print("fuzz: FAILED (%s)" % why)
        if current:
            kind, rel = current.split(" ", 1)
            seed_kind, seed_path, notes = mutants.get(rel, (kind, "?", []))
            print("fuzz: input %s, a %s mutated from %s by %s" % (os.path.join(root, rel), kind, seed_path,
                                                                    ", ".join(notes)))
            text = open(os.path.join(root, rel), "rb").read()
            print("fuzz: the input (%d bytes)%s:" % (len(text), ", first 4000" if len(text) > 4000 else ""))
            print(text[:4000].decode("utf-8", errors="replace"))
        print("fuzz: harness output (last 6000 characters):")
        print(output[-6000:])
        print("fuzz: mutants kept in %s" % root)
        return 1
    shutil.rmtree(root)
    print("fuzz: %d mutants of %d seeds ran clean" % (args.count, len(seeds)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
