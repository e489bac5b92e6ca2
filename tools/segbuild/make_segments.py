#!/usr/bin/env python3
"""Writes the segment recipes of the sixteen segment folders.

The recipes are generated from a few road motifs so that the catalogue stays consistent
(difficulty by level, widths, surfaces, pickups) and can be regenerated after tuning. The
generated files are committed; `segbuild` checks them. Run from the repository root:

    python3 tools/segbuild/make_segments.py [--out assets/prefabs/segments]
"""
import argparse
import json
import os
import random

WIDE = 3.5
NARROW = 2.4
OFFSET_WIDE = 1.25
OFFSET_NARROW = 0.6
RADIUS = 4.5

# Turn motifs that start and end heading straight on and never point backwards, so a body
# segment always climbs away from its entry. Positive degrees turn left, negative right.
MOTIFS = {
    "shift_r":   [-90, 90],
    "shift_l":   [90, -90],
    "chicane_r": [-45, 90, -45],
    "chicane_l": [45, -90, 45],
    "nudge_r":   [-45, 45],
    "nudge_l":   [45, -45],
    "zig_r":     [-90, 180, -90],
    "zig_l":     [90, -180, 90],
    "double_r":  [-90, 90, 90, -90],
    "double_l":  [90, -90, -90, 90],
    "snake_r":   [-90, 180, -180, 90],
    "snake_l":   [90, -180, 180, -90],
    "hook_r":    [-90, 135, -45],
    "hook_l":    [90, -135, 45],
}

# Per body head: motif choices, straight lengths (between bends / at the ends), radii, motifs
# per segment, stars and speed pads. Difficulty climbs with the head index.
BODY_STYLE = {
    0: dict(motifs=["shift_r", "shift_l", "chicane_r", "chicane_l", "nudge_r", "nudge_l"],
            inner=(4.5, 6.5), ends=(5.0, 8.0), radius=[4.5], count=(1, 2), stars=(1, 2), pads=(0, 1)),
    1: dict(motifs=["shift_r", "shift_l", "zig_r", "zig_l", "double_r", "double_l", "hook_r", "hook_l", "chicane_r", "chicane_l"],
            inner=(3.0, 4.5), ends=(3.5, 6.0), radius=[4.5], count=(2, 2), stars=(1, 3), pads=(0, 1)),
    2: dict(motifs=["zig_r", "zig_l", "snake_r", "snake_l", "hook_r", "hook_l", "double_r", "double_l"],
            inner=(2.0, 3.5), ends=(2.5, 4.5), radius=[4.5, 4.0], count=(2, 2), stars=(2, 3), pads=(1, 1)),
    3: dict(motifs=["shift_r", "shift_l", "zig_r", "zig_l", "chicane_r", "chicane_l", "hook_r", "hook_l"],
            inner=(3.0, 4.5), ends=(3.5, 5.0), radius=[4.5], count=(2, 2), stars=(1, 2), pads=(0, 1)),
}
BODY_COUNTS = {"n": [8, 6, 6, 6], "sand": [7, 6, 6, 6], "ice": [7, 6, 6, 6]}
GROUND_SEED = {"n": 11, "sand": 23, "ice": 37}


def r1(v):
    return round(v * 2) / 2  # half units keep the numbers readable


def arc(deg, radius=None):
    p = {"left": deg} if deg > 0 else {"right": -deg}
    if radius is not None and radius != RADIUS:
        p["radius"] = radius
    return p


def body_pieces(rng, style, narrow, variant, used):
    """Pieces of one body variant; distinct variants of a head get distinct motif lists."""
    for _ in range(50):
        n = rng.randint(*style["count"])
        names = [rng.choice(style["motifs"]) for _ in range(n)]
        key = tuple(names)
        if key not in used:
            used.add(key)
            break
    radius = rng.choice(style["radius"])
    pieces = [{"straight": r1(rng.uniform(*style["ends"]))}]
    for mi, name in enumerate(names):
        turns = MOTIFS[name]
        for ti, deg in enumerate(turns):
            # A hairpin gets a little more room before it on the narrow road.
            pieces.append(arc(deg, radius))
            last = mi == len(names) - 1 and ti == len(turns) - 1
            if not last:
                pieces.append({"straight": r1(rng.uniform(*style["inner"]))})
    pieces.append({"straight": r1(rng.uniform(*style["ends"]))})
    # Short straights before a bend let the rope be hooked early.
    for i, p in enumerate(pieces[:-1]):
        if "straight" in p and p["straight"] <= 2.5 and i > 0:
            p["openTowing"] = True
    return pieces, names


def scatter(rng, pieces, width, stars, pads):
    straights = [i for i, p in enumerate(pieces) if "straight" in p and p["straight"] >= 2.0]
    props = []
    lim = width / 2 - 0.6
    picks = rng.sample(straights, min(len(straights), stars + pads))
    for k, i in enumerate(picks):
        length = pieces[i]["straight"]
        at = round(rng.uniform(0.8, length - 0.8), 2) if length > 1.6 else length / 2
        if k < pads:
            props.append({"type": "SPEEDUP", "piece": i, "at": at})
        else:
            props.append({"type": "STAR", "piece": i, "at": at, "side": round(rng.uniform(-lim, lim), 2)})
    return props


def recipe(name, pieces, ground="n", width=WIDE, body=-1, props=None, starts=None, arrow=1):
    r = {"recipe": "segment", "name": name}
    if body >= 0:
        r["bodyIndex"] = body
    r["ground"] = ground
    r["width"] = width
    r["offsetMv"] = OFFSET_NARROW if width < 3 else OFFSET_WIDE
    r["nextArrowType"] = arrow
    if starts:
        r["starts"] = starts
    r["pieces"] = pieces
    if props:
        r["props"] = props
    return r


def dump(r):
    """One key per line, one piece or pickup per line: diffs stay readable."""
    lines = ["{"]
    keys = list(r.keys())
    for ki, k in enumerate(keys):
        comma = "," if ki < len(keys) - 1 else ""
        v = r[k]
        if isinstance(v, list):
            lines.append(f'  "{k}": [')
            for i, item in enumerate(v):
                c = "," if i < len(v) - 1 else ""
                lines.append("    " + json.dumps(item) + c)
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{k}": {json.dumps(v)}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def bodies():
    out = {}
    for ground, counts in BODY_COUNTS.items():
        for head, count in enumerate(counts):
            style = BODY_STYLE[head]
            rng = random.Random(GROUND_SEED[ground] * 100 + head)
            narrow = head == 3
            width = NARROW if narrow else WIDE
            level = {"n": 0, "sand": 4, "ice": 8}[ground] + head
            used = set()
            for j in range(count):
                pieces, _ = body_pieces(rng, style, narrow, j, used)
                props = scatter(rng, pieces, width, rng.randint(*style["stars"]), rng.randint(*style["pads"]))
                name = f"seg_{head}_{j}"
                out[f"body{head}/{ground}/{name}"] = recipe(name, pieces, ground, width, level, props)
    return out


def specials():
    out = {}
    # Start: the grid on a long first straight, then a gentle bend pair.
    out["bodyStart/seg_start"] = recipe(
        "seg_start", [{"straight": 16}, {"right": 45}, {"straight": 3}, {"left": 45}, {"straight": 5}],
        "n", starts=6, props=[{"type": "STAR", "piece": 2, "at": 1.5, "side": 0.6}])
    out["bodyStart/seg_start_sand"] = recipe(
        "seg_start_sand", [{"straight": 16}, {"right": 90}, {"straight": 6}],
        "sand", starts=6, arrow=2, props=[{"type": "STAR", "piece": 2, "at": 3, "side": -0.6}])
    out["bodyStart/seg_start_ice"] = recipe(
        "seg_start_ice", [{"straight": 16}, {"left": 90}, {"straight": 6}],
        "ice", starts=6, arrow=4, props=[{"type": "STAR", "piece": 2, "at": 3, "side": 0.6}])

    # End: the finish line on the first piece, and road running on past it.
    for g, suffix in (("n", ""), ("sand", "_sand"), ("ice", "_ice")):
        out[f"bodyEnd/seg_end{suffix}"] = recipe(
            f"seg_end{suffix}", [{"straight": 14}, {"left": 45}, {"straight": 4}, {"right": 45}, {"straight": 8}],
            g, props=[{"type": "FINISH", "piece": 0, "at": 6}, {"type": "STAR", "piece": 0, "at": 2.5, "side": 0.7}])

    # Level-up: a gate taken by every car, with a star or two around it.
    for g, suffix, width in (("n", "", WIDE), ("sand", "_sand", WIDE), ("ice", "_ice", WIDE),
                             ("n", "_narrow", NARROW), ("sand", "_sand_narrow", NARROW), ("ice", "_ice_narrow", NARROW)):
        lim = round(width / 2 - 0.7, 2)
        out[f"bodyLevelUp/seg_levelup{suffix}"] = recipe(
            f"seg_levelup{suffix}",
            [{"straight": 8}, {"left": 45}, {"straight": 3}, {"right": 45}, {"straight": 4}],
            g, width, props=[{"type": "LEVELUP", "piece": 0, "at": 4},
                             {"type": "STAR", "piece": 2, "at": 1.5, "side": -lim},
                             {"type": "SPEEDUP", "piece": 4, "at": 2}])

    # Switches the ENDLESS track lays: straight on, changing width or ground along a straight.
    def to_narrow(g):
        return recipe(f"seg_{g}_to_narrow", [{"straight": 5}, {"straight": 6, "width": [WIDE, NARROW]},
                                             {"straight": 5, "offsetMv": OFFSET_NARROW}], g, WIDE,
                      props=[{"type": "STAR", "piece": 2, "at": 2.5}])

    def to_wide(g):
        return recipe(f"seg_{g}_to_wide", [{"straight": 5, "offsetMv": OFFSET_NARROW}, {"straight": 6, "width": [NARROW, WIDE]},
                                           {"straight": 5, "offsetMv": OFFSET_WIDE}], g, NARROW,
                      props=[{"type": "STAR", "piece": 0, "at": 2.5}])

    def change(a, b, width=WIDE, name=None, pieces=None, arrow=1):
        pieces = pieces or [{"straight": 6}, {"right": 45}, {"straight": 3}, {"left": 45}, {"straight": 6}]
        half = len(pieces) // 2
        for i, p in enumerate(pieces):
            p["ground"] = a if i < half else b
        nm = name or f"seg_{a}_to_{b}"
        return recipe(nm, pieces, a, width, arrow=arrow,
                      props=[{"type": "STAR", "piece": len(pieces) - 1, "at": 2}])

    for g in ("n", "sand", "ice"):
        out[f"switch/seg_{g}_to_narrow"] = to_narrow(g)
        out[f"switch/seg_{g}_to_wide"] = to_wide(g)
    out["switch/seg_n_to_sand"] = change("n", "sand")
    out["switch/seg_sand_to_ice"] = change("sand", "ice")
    out["switch/seg_ice_to_n"] = change("ice", "n")

    # Switches only level tracks use: these may turn, and three pass under their own road.
    loop = lambda: [{"straight": 12, "carBeLow": True}, {"left": 90}, {"straight": 1.5, "openTowing": True},
                    {"left": 90}, {"straight": 1.5, "openTowing": True}, {"left": 90}, {"straight": 13.5, "bridge": True},
                    {"left": 90}, {"straight": 5}]
    out["switch/seg_n_to_ice"] = change("n", "ice", pieces=loop())
    out["switch/seg_sand_to_n"] = change("sand", "n", pieces=loop())
    out["switch/seg_ice_to_sand"] = change("ice", "sand", pieces=loop())
    turn_r = lambda: [{"straight": 6}, {"right": 90}, {"straight": 6}]
    turn_l = lambda: [{"straight": 6}, {"left": 90}, {"straight": 6}]
    out["switch/seg_n_to_sand_narrow"] = change("n", "sand", NARROW, "seg_n_to_sand_narrow", turn_r(), 2)
    out["switch/seg_n_to_ice_narrow"] = change("n", "ice", NARROW, "seg_n_to_ice_narrow", turn_l(), 4)
    out["switch/seg_sand_to_n_narrow"] = change("sand", "n", NARROW, "seg_sand_to_n_narrow", turn_l(), 4)
    out["switch/seg_sand_to_ice_narrow"] = change("sand", "ice", NARROW, "seg_sand_to_ice_narrow", turn_r(), 2)
    out["switch/seg_ice_to_n_narrow"] = change("ice", "n", NARROW, "seg_ice_to_n_narrow", turn_r(), 2)
    out["switch/seg_ice_to_sand_narrow"] = change("ice", "sand", NARROW, "seg_ice_to_sand_narrow", turn_l(), 4)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="assets/prefabs/segments")
    args = ap.parse_args()
    all_recipes = {**specials(), **bodies()}
    for path, r in sorted(all_recipes.items()):
        file = os.path.join(args.out, path + ".json")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w") as f:
            f.write(dump(r))
    print(f"{len(all_recipes)} recipes written to {args.out}")


if __name__ == "__main__":
    main()
