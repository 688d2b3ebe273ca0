#!/usr/bin/env python3
"""Writes the city of the "Game" scene (committed; rerun after changing this).

    python3 tools/city/gen_city.py [--seed N] [--assets DIR]
    <build>/dunor_stash_update Game          # regathers StashManager.ObjectsToManage ("Added 0" when current)

Root objects that others added to the scene are kept, those on one line of their own still on one line.
StashManager.ObjectsToManage lists the city's props, then the entries outside the city that
dunor_stash_update gathered earlier (kept while their roots are in the scene); run that tool after
another generator adds or removes respawn points. Outputs, under assets/:
    scenes/Game.json            the scene: camera, managers, ground, lake, streets, blocks, props
    city/streets.json           street centre lines, widths and junctions, for the lane graph
    templates/props/*.json      the pseudo-dynamic props (lamp post, bench, bin, hydrant)
    materials/city/*.json       the city's materials

The city covers the sector grid: 10 x 10 sectors of 100 m centred on the origin (x east, z north,
y up). Streets run on the sector lines x, z = -400 ... 400; every other one is a main street with two
lanes each way, the others have one lane each way. A lake fills the north-east corner. The same seed
gives the same files byte for byte: only random.random() is used, and every number is rounded.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from scene_roots import compact  # noqa: E402  (one line per root object, as the other tools write them)

HALF = 500.0
SECTOR = 100.0
LINES = [-400, -300, -200, -100, 0, 100, 200, 300, 400]
MAIN = {-400, -200, 0, 200, 400}
LANE = 3.5
MAIN_ROAD, MAIN_WALK = 4 * LANE, 4.0
SIDE_ROAD, SIDE_WALK = 2 * LANE, 3.0
LAKE_MIN = 300 + SIDE_ROAD / 2 + SIDE_WALK  # the lake starts where street 300's sidewalk ends
CURB = 0.15  # sidewalk height above the road
WATER_LEVEL = -0.6
LAKE_BED = -6.0
GROUND_DEPTH = 10.0

CUBE = "builtin/Cube"
MAT = "materials/city/"

MATERIALS = {
    "Asphalt": {"shader": "Standard", "color": [0.17, 0.17, 0.19, 1]},
    "Sidewalk": {"shader": "Standard", "color": [0.62, 0.6, 0.57, 1]},
    "Grass": {"shader": "Standard", "color": [0.32, 0.49, 0.25, 1]},
    "Sand": {"shader": "Standard", "color": [0.74, 0.68, 0.5, 1]},
    "Water": {"shader": "Transparent", "color": [0.16, 0.36, 0.55, 0.78]},
    "Marking": {"shader": "Standard", "color": [0.93, 0.83, 0.32, 1]},
    "Metal": {"shader": "Standard", "color": [0.28, 0.3, 0.33, 1]},
    "LampGlow": {"shader": "Unlit", "color": [1, 0.94, 0.72, 1]},
    "Wood": {"shader": "Standard", "color": [0.5, 0.34, 0.2, 1]},
    "BinGreen": {"shader": "Standard", "color": [0.19, 0.38, 0.24, 1]},
    "HydrantRed": {"shader": "Standard", "color": [0.74, 0.12, 0.1, 1]},
    "Building1": {"shader": "Standard", "color": [0.7, 0.68, 0.64, 1]},
    "Building2": {"shader": "Standard", "color": [0.55, 0.3, 0.24, 1]},
    "Building3": {"shader": "Standard", "color": [0.82, 0.76, 0.62, 1]},
    "Building4": {"shader": "Standard", "color": [0.36, 0.45, 0.55, 1]},
    "Building5": {"shader": "Standard", "color": [0.42, 0.42, 0.44, 1]},
    "Building6": {"shader": "Standard", "color": [0.62, 0.52, 0.42, 1]},
    "Roof": {"shader": "Standard", "color": [0.25, 0.25, 0.26, 1]},
}
BUILDING_MATERIALS = ["Building1", "Building2", "Building3", "Building4", "Building5", "Building6"]


def r2(v):
    return round(v, 2)


def vec(*v):
    return [r2(x) for x in v]


def half_road(line):
    return (MAIN_ROAD if line in MAIN else SIDE_ROAD) / 2


def half_corridor(line):
    return half_road(line) + (MAIN_WALK if line in MAIN else SIDE_WALK)


def in_lake(x, z):
    return x > LAKE_MIN - 0.01 and z > LAKE_MIN - 0.01


def street_span(line):
    """The extent of the street on `line` along its own axis: the x = 400 and z = 400 streets stop at the lake."""
    return (-HALF, LAKE_MIN) if line == 400 else (-HALF, HALF)


def box(name, center, size, material=None, layer=None, collider=True, trigger=False):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    o["transform"] = {"position": vec(*center), "scale": vec(*size)}
    comps = []
    if collider:
        c = {"$type": "Engine.BoxCollider"}
        if trigger:
            c["isTrigger"] = True
        comps.append(c)
    if material:
        comps.append({"$type": "Engine.MeshFilter", "sharedMesh": CUBE})
        comps.append({"$type": "Engine.MeshRenderer", "sharedMaterials": [MAT + material + ".json"]})
    o["components"] = comps
    return o


def group(name, children, position=None):
    o = {"name": name}
    if position:
        o["transform"] = {"position": vec(*position)}
    o["children"] = children
    return o


# ---- props ----

def visual(name, position, scale, material, rotation=None):
    t = {"position": vec(*position), "scale": vec(*scale)}
    if rotation:
        t["rotation"] = {"euler": vec(*rotation)}
    return {"name": name, "layer": "SimpleStaticObject", "transform": t,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": CUBE},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [MAT + material + ".json"]}]}


def prop_template(name, collider_center, collider_size, mass, children):
    return {"name": name, "layer": "SimpleStaticObject",
            "components": [{"$type": "Engine.BoxCollider", "center": vec(*collider_center), "size": vec(*collider_size)},
                           {"$type": "DunorGame.GlobalComponent.PseudoDynamicObject", "BodyMass": mass}],
            "children": children}


PROPS = {
    "LampPost": prop_template("LampPost", (0, 2.6, 0.25), (0.3, 5.2, 0.9), 150, [
        visual("Base", (0, 0.2, 0), (0.35, 0.4, 0.35), "Metal"),
        visual("Pole", (0, 2.6, 0), (0.14, 5.2, 0.14), "Metal"),
        visual("Arm", (0, 5.1, 0.35), (0.1, 0.1, 0.8), "Metal"),
        visual("Lamp", (0, 4.98, 0.7), (0.32, 0.14, 0.5), "LampGlow"),
    ]),
    "Bench": prop_template("Bench", (0, 0.45, 0), (1.8, 0.9, 0.6), 60, [
        visual("Seat", (0, 0.45, 0.05), (1.8, 0.07, 0.45), "Wood"),
        visual("Back", (0, 0.75, -0.22), (1.8, 0.45, 0.06), "Wood"),
        visual("LegLeft", (-0.75, 0.22, 0), (0.08, 0.44, 0.5), "Metal"),
        visual("LegRight", (0.75, 0.22, 0), (0.08, 0.44, 0.5), "Metal"),
    ]),
    "Bin": prop_template("Bin", (0, 0.5, 0), (0.55, 1.0, 0.55), 20, [
        visual("Body", (0, 0.47, 0), (0.5, 0.94, 0.5), "BinGreen"),
        visual("Lid", (0, 0.97, 0), (0.56, 0.06, 0.56), "Metal"),
    ]),
    "Hydrant": prop_template("Hydrant", (0, 0.4, 0), (0.36, 0.8, 0.36), 80, [
        visual("Body", (0, 0.35, 0), (0.26, 0.7, 0.26), "HydrantRed"),
        visual("Cap", (0, 0.74, 0), (0.2, 0.1, 0.2), "HydrantRed"),
        visual("Nozzles", (0, 0.5, 0), (0.44, 0.1, 0.1), "HydrantRed"),
    ]),
}


def prop(kind, name, x, z, yaw):
    return {"template": "templates/props/%s.json" % kind, "name": name,
            "transform": {"position": vec(x, CURB, z), "rotation": {"euler": [0, r2(yaw % 360), 0]}}}


# ---- blocks ----

def intervals():
    """The blocks along one axis: (start, end, roadStart, roadEnd) between street corridors (road edges included)."""
    out = []
    edges = [-HALF] + LINES + [HALF]
    for a, b in zip(edges, edges[1:]):
        lo_walk = a + half_corridor(a) if a in LINES else a
        hi_walk = b - half_corridor(b) if b in LINES else b
        lo_road = a + half_road(a) if a in LINES else a
        hi_road = b - half_road(b) if b in LINES else b
        out.append((lo_walk, hi_walk, lo_road, hi_road))
    return out


def split(lo, hi, rnd, parts):
    """Cuts [lo, hi] into `parts` lots with 4 m alleys, at slightly random places."""
    alley = 4.0
    usable = hi - lo - alley * (parts - 1)
    weights = [0.7 + 0.6 * rnd.random() for _ in range(parts)]
    total = sum(weights)
    lots, x = [], lo
    for w in weights:
        size = usable * w / total
        lots.append((x, x + size))
        x += size + alley
    return lots


def height_at(x, z, rnd):
    """Taller towards the centre: downtown towers, low houses at the edges."""
    r = math.hypot(x - 40, z + 30)
    downtown = 110 * math.exp(-(r / 260.0) ** 2)
    return 8 + 22 * rnd.random() + downtown * (0.5 + 0.7 * rnd.random())


def buildings(i, j, lot_x, lot_z, rnd):
    out = []
    nx = 2 + int(rnd.random() * 2)
    nz = 2 + int(rnd.random() * 2)
    k = 0
    for (x0, x1) in split(lot_x[0], lot_x[1], rnd, nx):
        for (z0, z1) in split(lot_z[0], lot_z[1], rnd, nz):
            if rnd.random() < 0.08:
                continue  # an empty lot
            inset = 0.5 + 2.0 * rnd.random()
            w, d = x1 - x0 - 2 * inset, z1 - z0 - 2 * inset
            if w < 6 or d < 6:
                continue
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            h = r2(height_at(cx, cz, rnd))
            mat = BUILDING_MATERIALS[int(rnd.random() * len(BUILDING_MATERIALS))]
            b = box("Building_%d" % k, (cx, CURB + h / 2, cz), (w, h, d), mat, "ComplexStaticObject")
            if h > 40 and rnd.random() < 0.5:
                # A set-back top storey: the child's pose is in the scaled building's frame.
                tier = 0.15 + 0.2 * rnd.random()
                b["children"] = [{"name": "Top", "layer": "ComplexStaticObject",
                                  "transform": {"position": vec(0, 0.5 + tier / 2, 0), "scale": vec(0.6, tier, 0.6)},
                                  "components": [{"$type": "Engine.BoxCollider"},
                                                 {"$type": "Engine.MeshFilter", "sharedMesh": CUBE},
                                                 {"$type": "Engine.MeshRenderer", "sharedMaterials": [MAT + "Roof.json"]}]}]
            out.append(b)
            k += 1
    return out


def edge_props(i, j, bx, bz, rnd, counter):
    """Lamps every ~30 m along the block's street edges, with benches, bins and hydrants among them."""
    out = []
    lo_x, hi_x, road_lo_x, road_hi_x = bx
    lo_z, hi_z, road_lo_z, road_hi_z = bz
    # (start, end, fixed coordinate, along x?, yaw facing the road)
    edges = []
    if road_lo_z > -HALF:
        edges.append((road_lo_x, road_hi_x, road_lo_z + 0.8, True, 180))
    if road_hi_z < HALF:
        edges.append((road_lo_x, road_hi_x, road_hi_z - 0.8, True, 0))
    if road_lo_x > -HALF:
        edges.append((road_lo_z, road_hi_z, road_lo_x + 0.8, False, 270))
    if road_hi_x < HALF:
        edges.append((road_lo_z, road_hi_z, road_hi_x - 0.8, False, 90))

    def add(kind, along, across, horizontal, yaw):
        x, z = (along, across) if horizontal else (across, along)
        if in_lake(x, z):
            return
        counter[kind] = counter.get(kind, 0) + 1
        out.append(prop(kind, "%s_%d" % (kind, counter[kind]), x, z, yaw))

    for (a, b, fixed, horizontal, yaw) in edges:
        a, b = a + 6, b - 6  # keep junction corners clear
        n = max(1, int((b - a) / 30))
        step = (b - a) / n
        hydrant_at = int(rnd.random() * n)
        for s in range(n + 1):
            t = a + s * step
            add("LampPost", t, fixed, horizontal, yaw)
            if s == n:
                continue
            mid = t + step / 2
            inward = 1.6 if yaw in (180, 270) else -1.6
            roll = rnd.random()
            if roll < 0.22:
                add("Bench", mid, fixed + inward, horizontal, yaw)
            elif roll < 0.45:
                add("Bin", mid + 2.5, fixed + inward * 0.5, horizontal, yaw)
            if s == hydrant_at:
                add("Hydrant", t + 4, fixed, horizontal, yaw)
    return out


def park_props(bx, bz, rnd, counter):
    out = []
    lo_x, hi_x, lo_z, hi_z = bx[0], bx[1], bz[0], bz[1]
    cx, cz = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    for k in range(6):
        a = k * 60 + 20 * rnd.random()
        x = cx + 18 * math.cos(math.radians(a))
        z = cz + 18 * math.sin(math.radians(a))
        for kind in ("Bench", "Bin") if k % 2 == 0 else ("Bench",):
            counter[kind] = counter.get(kind, 0) + 1
            off = 0 if kind == "Bench" else 1.5
            out.append(prop(kind, "%s_%d" % (kind, counter[kind]), x + off, z, 90 - a))
    return out


def block_objects(rnd):
    xs, zs = intervals(), intervals()
    blocks, props, parks = [], [], []
    for i, bx in enumerate(xs):
        for j, bz in enumerate(zs):
            if in_lake(bx[0] + 1, bz[0] + 1):
                continue
            name = "Block_%d_%d" % (i, j)
            # The raised sidewalk level covers the block up to the road edges.
            plinth_x, plinth_z = (bx[2], bx[3]), (bz[2], bz[3])
            cx, cz = (plinth_x[0] + plinth_x[1]) / 2, (plinth_z[0] + plinth_z[1]) / 2
            w, d = plinth_x[1] - plinth_x[0], plinth_z[1] - plinth_z[0]
            park = rnd.random() < 0.12 and abs(cx) < 450 and abs(cz) < 450
            children = [box("Plinth", (cx, CURB / 2, cz), (w, CURB, d), "Sidewalk", "Terrain")]
            if park:
                parks.append(name)
                children.append(box("Lawn", (cx, CURB + 0.01, cz), (bx[1] - bx[0], 0.02, bz[1] - bz[0]), "Grass",
                                    "Terrain", collider=False))
            else:
                children += buildings(i, j, (bx[0] + 1, bx[1] - 1), (bz[0] + 1, bz[1] - 1), rnd)
            blocks.append(group(name, children))
            counter = {}
            block_props = edge_props(i, j, bx, bz, rnd, counter)
            if park:
                block_props += park_props(bx, bz, rnd, counter)
            props.append(group(name, block_props))
    return blocks, props, parks


# ---- ground, lake, streets ----

def ground_objects():
    a_depth = LAKE_MIN + HALF
    b_width = LAKE_MIN + HALF
    return group("Ground", [
        box("GroundSouth", (0, -GROUND_DEPTH / 2, (-HALF + LAKE_MIN) / 2), (2 * HALF, GROUND_DEPTH, a_depth), "Grass", "Terrain"),
        box("GroundNorth", ((-HALF + LAKE_MIN) / 2, -GROUND_DEPTH / 2, (LAKE_MIN + HALF) / 2),
            (b_width, GROUND_DEPTH, HALF - LAKE_MIN), "Grass", "Terrain"),
    ])


def lake_objects():
    size = HALF - LAKE_MIN
    c = (LAKE_MIN + HALF) / 2
    depth = WATER_LEVEL - LAKE_BED
    return group("Lake", [
        box("LakeBed", (c, LAKE_BED - 1, c), (size, 2, size), "Sand", "Terrain"),
        box("WaterSurface", (c, WATER_LEVEL - 0.05, c), (size, 0.1, size), "Water", "Water", collider=False),
        # What characters swim in: a trigger from the bed up to the surface, its origin at the surface
        # (the water sensors take the surface height from it).
        {"name": "WaterVolume", "layer": "Water", "transform": {"position": vec(c, WATER_LEVEL, c)},
         "components": [{"$type": "Engine.BoxCollider", "isTrigger": True, "center": vec(0, -depth / 2, 0),
                         "size": vec(size, depth, size)}]},
    ])


def street_objects():
    roads, marks = [], []
    for line in LINES:
        lo, hi = street_span(line)
        length, mid = hi - lo, (lo + hi) / 2
        width = 2 * half_road(line)
        kind = "Main" if line in MAIN else "Street"
        # Along z at x = line, and along x at z = line.
        roads.append(box("%s_X%d" % (kind, line), (line, 0.01, mid), (width, 0.02, length), "Asphalt", "Terrain", collider=False))
        roads.append(box("%s_Z%d" % (kind, line), (mid, 0.01, line), (length, 0.02, width), "Asphalt", "Terrain", collider=False))
        marks.append(box("Centre_X%d" % line, (line, 0.025, mid), (0.2, 0.01, length), "Marking", None, collider=False))
        marks.append(box("Centre_Z%d" % line, (mid, 0.025, line), (length, 0.01, 0.2), "Marking", None, collider=False))
    return group("Streets", roads + marks)


def streets_json():
    streets = []
    for line in LINES:
        lo, hi = street_span(line)
        main = line in MAIN
        common = {"kind": "main" if main else "side", "lanesEachWay": 2 if main else 1, "laneWidth": LANE,
                  "roadWidth": 2 * half_road(line), "sidewalkWidth": MAIN_WALK if main else SIDE_WALK}
        streets.append(dict({"name": "X%d" % line, "axis": "z", "start": [line, 0, lo], "end": [line, 0, hi]}, **common))
        streets.append(dict({"name": "Z%d" % line, "axis": "x", "start": [lo, 0, line], "end": [hi, 0, line]}, **common))
    junctions = []
    for x in LINES:
        for z in LINES:
            sx, sz = street_span(x), street_span(z)
            if sx[0] <= z <= sx[1] and sz[0] <= x <= sz[1]:
                junctions.append({"position": [x, 0, z], "streets": ["X%d" % x, "Z%d" % z]})
    return {"comment": "Street centre lines of the Game scene (metres; x east, z north, y up), written by tools/city/gen_city.py.",
            "sectorSize": SECTOR, "gridCenter": [0, 0, 0], "gridHalfSize": HALF, "curbHeight": CURB,
            "lake": {"min": [LAKE_MIN, 0, LAKE_MIN], "max": [HALF, 0, HALF], "waterLevel": WATER_LEVEL},
            "streets": streets, "junctions": junctions}


# ---- the scene ----

# A loop along main streets that crosses a dozen sectors, at 20 m/s (the sector grid's look-ahead is on).
CAMERA_PATH = [(0, 22, -460), (0, 22, 190), (-200, 22, 200), (-400, 22, 200), (-400, 22, -400), (0, 22, -400)]


def managed_paths(blocks):
    """The props in hierarchy order, as StashManager.UpdateObjects gathers them (dunor_stash_update checks)."""
    return ["RootCity/%s/%s" % (b["name"], p["name"]) for b in blocks for p in b["children"]]


def keep_foreign(objects, path):
    """Root objects that others put into the scene (the HUD, the quality manager...) stay where they are;
    ours replace their earlier versions in place. Also the names of the foreign roots the other tools wrote
    on one line each (scene_roots.place_roots), so that they stay on one line and those tools find them."""
    if not os.path.exists(path):
        return objects, set()
    with open(path, encoding="utf-8") as f:
        text = f.read()
    old = json.loads(text).get("objects", [])
    ours = {o["name"]: o for o in objects}
    kept = [ours.get(o.get("name"), o) for o in old]
    names = {o.get("name") for o in kept}
    one_line = {o.get("name") for o in old if o.get("name") not in ours} & set(root_lines(text))
    return kept + [o for o in objects if o["name"] not in names], one_line


def root_lines(text):
    """The names of the root objects that stand on one line of the scene's text."""
    names = []
    for line in text.split("\n"):
        stripped = line.strip().rstrip(",")
        if line.startswith("  {") and stripped.endswith("}"):
            try:
                names.append(json.loads(stripped).get("name"))
            except ValueError:
                pass
    return names


def foreign_stash_paths(path, roots):
    """The managed objects that dunor_stash_update gathered outside the city (respawn points, traffic
    lights) under roots still in the scene, in their order: they follow the city's props, as that tool
    keeps them, so that a rerun of this alone leaves the list whole."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        old = json.load(f).get("objects", [])
    listed = [p for o in old if o.get("name") == "StashManager" for c in o.get("components", [])
              for p in c.get("ObjectsToManage", [])]
    return [p for p in listed if not p.startswith("RootCity/") and p.split("/")[0] in roots]


def format_stash_list(text, paths):
    """The managed objects one per line, as dunor_stash_update writes them, so that it changes nothing."""
    body = ",\n    ".join(json.dumps(p) for p in paths)
    listed = '"ObjectsToManage": [\n    %s\n  ]' % body if paths else '"ObjectsToManage": []'
    return text.replace('"ObjectsToManage": []', listed, 1)


def scene(rnd):
    blocks, props, _ = block_objects(rnd)
    path = [vec(*p) for p in CAMERA_PATH]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         # Behind the view target of the on-foot camera, which takes the camera over from the start.
         "transform": {"position": vec(9, 2, -424), "rotation": {"euler": [0, 180, 0]}},
         "components": [{"$type": "Engine.Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 650},
                        {"$type": "Engine.AudioListener"},
                        {"$type": "DunorGame.GlobalComponent.DebugFlyCamera"}],
         # Written by tools/characters/gen_climb_spots.py.
         "children": [{"template": "templates/characters/SpeedLines.json", "name": "SpeedLines"}]},
        {"name": "Sun", "transform": {"rotation": {"euler": [50, -35, 0]}},
         "components": [{"$type": "Engine.Light", "type": "Directional", "intensity": 1.1}]},
        {"name": "RenderSettings",
         "components": [{"$type": "Engine.SceneRenderSettings", "fog": True, "fogMode": "Linear",
                         "fogColor": [0.62, 0.7, 0.8, 1], "fogStartDistance": 200, "fogEndDistance": 650,
                         "skybox": "materials/SkyProcedural.json", "ambientMode": "Skybox"}]},
        {"name": "PoolManager", "components": [{"$type": "DunorGame.GlobalComponent.PoolManager"}]},
        {"name": "SectorManager", "components": [{"$type": "DunorGame.GlobalComponent.SectorManager"}]},
        {"name": "StashManager",
         "components": [{"$type": "DunorGame.GlobalComponent.StashManager", "RootCity": "RootCity",
                         "ObjectsToManage": []},
                        {"$type": "DunorGame.GlobalComponent.StashHelper"}]},
        group("City", [ground_objects(), lake_objects(), street_objects(), group("Blocks", blocks)]),
        group("RootCity", props),
        # A human on the lake shore, to be knocked down, pushed into the water or left standing.
        {"template": "templates/characters/Bystander.json", "name": "Bystander",
         "transform": {"position": vec(340, 0, 305), "rotation": {"euler": [0, 90, 0]}}},
    ]
    return {"name": "Game", "objects": objects}, managed_paths(props)


# ---- output ----

def dump(value, depth=0, flat_below=4):
    """Indented down to `flat_below` levels, compact inside."""
    if depth >= flat_below or not isinstance(value, (dict, list)) or not value:
        return compact(value)
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (inner, json.dumps(k), dump(v, depth + 1, flat_below)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + dump(v, depth + 1, flat_below) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def dump_objects(o, depth=0, one_line=()):
    """Scene data: an object with children (or a scene with objects) spreads over lines, one line per leaf
    and per child named in `one_line`."""
    lists = [k for k in ("objects", "children") if k in o]
    if not lists:
        return compact(o)
    pad, inner = " " * depth, " " * (depth + 1)
    items = []
    for k, v in o.items():
        if k in lists:
            body = ",\n".join(inner + " " + (compact(c) if c.get("name") in one_line else dump_objects(c, depth + 2))
                              for c in v)
            items.append("%s%s: [\n%s\n%s]" % (inner, json.dumps(k), body, inner))
        else:
            items.append("%s%s: %s" % (inner, json.dumps(k), compact(v)))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text + "\n")


def write_objects(path, o):
    """A template or scene in the scene layout (dump_objects), the generators' one writer of them."""
    write(path, dump_objects(o))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=1703)
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = ap.parse_args()
    rnd = random.Random(args.seed)

    for name, m in MATERIALS.items():
        write(os.path.join(args.assets, "materials", "city", name + ".json"), json.dumps(m))
    for name, t in PROPS.items():
        write_objects(os.path.join(args.assets, "templates", "props", name + ".json"), t)
    write(os.path.join(args.assets, "city", "streets.json"), dump(streets_json(), flat_below=2))
    game, managed = scene(rnd)
    props = len(managed)
    scene_path = os.path.join(args.assets, "scenes", "Game.json")
    game["objects"], one_line = keep_foreign(game["objects"], scene_path)
    managed += foreign_stash_paths(scene_path, {o.get("name") for o in game["objects"]})
    write(scene_path, format_stash_list(dump_objects(game, one_line=one_line), managed))
    city = next(o for o in game["objects"] if o["name"] == "City")
    print("Game: %d blocks, %d props" % (len(city["children"][3]["children"]), props))


if __name__ == "__main__":
    main()
