#!/usr/bin/env python3
"""Writes the level table assets/binaryData/levels.txt (30 levels).

Each level is a track of segments (relative to prefabs/segments/), its opponents with their
start places and the background theme. Early levels are short and gentle on normal ground;
later ones are long, cross sand and ice, squeeze through narrow stretches and bring up to
five opponents. `segbuild` checks that every track joins up, never runs over itself and
that every car exists. Run from the repository root.
"""
import os

START = {"n": "bodyStart/seg_start", "sand": "bodyStart/seg_start_sand", "ice": "bodyStart/seg_start_ice"}
END = {"n": "bodyEnd/seg_end", "sand": "bodyEnd/seg_end_sand", "ice": "bodyEnd/seg_end_ice"}
LEVELUP = {"n": "bodyLevelUp/seg_levelup", "sand": "bodyLevelUp/seg_levelup_sand", "ice": "bodyLevelUp/seg_levelup_ice"}
THEME = {"n": 0, "sand": 1, "ice": 2}
OPPONENTS = ["BUBBLE", "TAXI", "RALLY", "PICKUP", "MUSCLE", "ROADSTER", "VAN", "BUGGY", "PATROL", "WEDGE", "FORMULA"]


def b(head, ground, j):
    return f"body{head}/{ground}/seg_{head}_{j}"


def sw(name):
    return f"switch/seg_{name}"


# Tracks, in level order. Shorthand: ("b", head, ground, j) a body variant.
LEVELS = [
    ("n", [b(0, "n", 0), b(0, "n", 6)], END["n"]),
    ("n", [b(0, "n", 4), b(0, "n", 5), b(0, "n", 2)], END["n"]),
    ("n", [b(0, "n", 7), LEVELUP["n"], b(1, "n", 4)], END["n"]),
    ("n", [b(0, "n", 1), b(1, "n", 5), b(1, "n", 1)], END["n"]),
    ("n", [b(0, "n", 3), LEVELUP["n"], b(1, "n", 3), b(1, "n", 2)], END["n"]),
    ("n", [b(1, "n", 5), b(2, "n", 0), LEVELUP["n"], b(2, "n", 1)], END["n"]),
    ("n", [b(0, "n", 1), b(2, "n", 2), b(2, "n", 3), sw("n_to_narrow"), b(3, "n", 0), sw("n_to_wide")], END["n"]),
    ("n", [b(1, "n", 0), sw("n_to_sand"), b(0, "sand", 0), b(0, "sand", 1)], END["sand"]),
    ("n", [b(2, "n", 4), sw("n_to_sand"), b(0, "sand", 2), LEVELUP["sand"], b(1, "sand", 0)], END["sand"]),
    ("n", [sw("n_to_narrow"), b(3, "n", 1), b(3, "n", 2), sw("n_to_wide"), b(2, "n", 5)], END["n"]),
    ("sand", [b(0, "sand", 3), b(1, "sand", 1), b(1, "sand", 2)], END["sand"]),
    ("sand", [b(0, "sand", 4), LEVELUP["sand"], b(1, "sand", 3), b(2, "sand", 0)], END["sand"]),
    ("sand", [b(1, "sand", 4), b(2, "sand", 1), sw("sand_to_narrow"), b(3, "sand", 0), sw("sand_to_wide")], END["sand"]),
    ("n", [b(1, "n", 1), sw("n_to_sand"), b(1, "sand", 5), b(2, "sand", 2), b(2, "sand", 3)], END["sand"]),
    ("sand", [b(2, "sand", 4), sw("sand_to_narrow"), b(3, "sand", 1), b(3, "sand", 2), sw("sand_to_wide"), b(2, "sand", 5)], END["sand"]),
    ("sand", [b(0, "sand", 5), sw("sand_to_ice"), b(0, "ice", 0), b(0, "ice", 1)], END["ice"]),
    ("ice", [b(0, "ice", 2), b(0, "ice", 3), LEVELUP["ice"], b(1, "ice", 0)], END["ice"]),
    ("ice", [b(1, "ice", 1), b(1, "ice", 2), sw("ice_to_sand"), b(1, "sand", 0)], END["sand"]),
    ("n", [b(1, "n", 2), sw("n_to_ice"), b(1, "ice", 3), b(2, "ice", 0)], END["ice"]),
    ("ice", [b(2, "ice", 1), sw("ice_to_narrow"), b(3, "ice", 0), b(3, "ice", 1), sw("ice_to_wide")], END["ice"]),
    ("sand", [b(2, "sand", 0), sw("sand_to_n"), b(2, "n", 0), sw("n_to_narrow"), b(3, "n", 3), sw("n_to_sand_narrow"),
              b(3, "sand", 3), sw("sand_to_wide")], END["sand"]),
    ("n", [b(2, "n", 1), sw("n_to_narrow"), b(3, "n", 4), sw("n_to_ice_narrow"), b(3, "ice", 2), sw("ice_to_wide"),
           b(2, "ice", 2)], END["ice"]),
    ("ice", [b(2, "ice", 3), sw("ice_to_narrow"), b(3, "ice", 3), sw("ice_to_sand_narrow"), b(3, "sand", 4),
             sw("sand_to_wide"), b(2, "sand", 1)], END["sand"]),
    ("sand", [b(1, "sand", 1), sw("sand_to_narrow"), b(3, "sand", 5), sw("sand_to_ice_narrow"), b(3, "ice", 4),
              sw("ice_to_wide"), b(2, "ice", 4), LEVELUP["ice"], b(2, "ice", 5)], END["ice"]),
    ("ice", [b(1, "ice", 4), sw("ice_to_n"), b(2, "n", 2), b(2, "n", 3), sw("n_to_narrow"), b(3, "n", 5),
             sw("n_to_wide")], END["n"]),
    ("n", [b(2, "n", 4), sw("n_to_sand"), b(2, "sand", 2), sw("sand_to_ice"), b(2, "ice", 0), sw("ice_to_narrow"),
           b(3, "ice", 5), sw("ice_to_n_narrow"), b(3, "n", 0), sw("n_to_wide")], END["n"]),
    ("sand", [b(2, "sand", 3), sw("sand_to_narrow"), b(3, "sand", 0), sw("sand_to_n_narrow"), b(3, "n", 1),
              sw("n_to_wide"), b(2, "n", 5), sw("n_to_ice"), b(2, "ice", 1)], END["ice"]),
    ("ice", [b(2, "ice", 2), sw("ice_to_sand"), b(2, "sand", 4), LEVELUP["sand"], b(2, "sand", 5), sw("sand_to_narrow"),
             b(3, "sand", 1), sw("sand_to_ice_narrow"), b(3, "ice", 0), sw("ice_to_wide")], END["ice"]),
    ("n", [b(2, "n", 0), LEVELUP["n"], b(2, "n", 1), sw("n_to_ice"), b(2, "ice", 3), sw("ice_to_narrow"), b(3, "ice", 1),
           sw("ice_to_sand_narrow"), b(3, "sand", 2), sw("sand_to_wide"), b(2, "sand", 0), sw("sand_to_n"),
           b(2, "n", 2)], END["n"]),
    ("sand", [b(2, "sand", 1), sw("sand_to_ice"), b(2, "ice", 4), sw("ice_to_narrow"), b(3, "ice", 2),
              sw("ice_to_n_narrow"), b(3, "n", 2), sw("n_to_sand_narrow"), b(3, "sand", 3), sw("sand_to_wide"),
              b(2, "sand", 2), sw("sand_to_n"), b(2, "n", 3), sw("n_to_narrow"), b(3, "n", 3), sw("n_to_wide")], END["n"]),
]


def opponents(k):
    """Opponent count climbs from 1 to 5; the player starts behind them."""
    count = 1 if k < 2 else 2 if k < 5 else 3 if k < 10 else 4 if k < 19 else 5
    codes = [OPPONENTS[(k + i * 3) % len(OPPONENTS)] for i in range(count)]
    return codes, list(range(count)), count


def main():
    rows = ["index|segmentPrefabs|aiCarCodes|aiCarPoss|playerCarPos|themeIndex"]
    for k, (ground, middle, end) in enumerate(LEVELS):
        track = [START[ground]] + middle + [end]
        codes, poss, player = opponents(k)
        rows.append("|".join([str(k + 1), " - ".join(track), " - ".join(codes),
                              " - ".join(str(p) for p in poss), str(player), str(THEME[ground])]))
    out = "assets/binaryData/levels.txt"
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")
    print(f"{len(LEVELS)} levels written to {out}")


if __name__ == "__main__":
    main()
