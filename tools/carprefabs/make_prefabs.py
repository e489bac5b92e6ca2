#!/usr/bin/env python3
"""Writes the car, rope, trail and smoke templates under assets/prefabs.

The car table (assets/binaryData/cars.txt) names the cars; this script gives each one its
template with its own handling values. Run it after changing a value here:
    python3 tools/carprefabs/make_prefabs.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Handling per car: free-running cap, acceleration, drift cap, mass. The defaults of the
# game (4, 10, 10, 1) are AE86's; the others stay close so that every skin drives the same
# track, with a character of its own (heavier cars turn in and settle more slowly).
CARS = {
    "AE86":     dict(maxSpeed=4.0, mACC=10.0, maxDriftSpeed=10.0, mass=1.0),
    "BUBBLE":   dict(maxSpeed=3.9, mACC=10.5, maxDriftSpeed=9.8, mass=0.9),
    "TAXI":     dict(maxSpeed=4.0, mACC=9.8, maxDriftSpeed=9.9, mass=1.05),
    "RALLY":    dict(maxSpeed=4.1, mACC=10.4, maxDriftSpeed=10.1, mass=0.95),
    "PICKUP":   dict(maxSpeed=4.0, mACC=9.6, maxDriftSpeed=9.8, mass=1.15),
    "MUSCLE":   dict(maxSpeed=4.2, mACC=10.2, maxDriftSpeed=10.0, mass=1.1),
    "ROADSTER": dict(maxSpeed=4.1, mACC=10.6, maxDriftSpeed=10.2, mass=0.9),
    "VAN":      dict(maxSpeed=3.9, mACC=9.5, maxDriftSpeed=9.7, mass=1.2),
    "BUGGY":    dict(maxSpeed=4.1, mACC=10.8, maxDriftSpeed=10.1, mass=0.85),
    "PATROL":   dict(maxSpeed=4.2, mACC=10.3, maxDriftSpeed=10.2, mass=1.05),
    "WEDGE":    dict(maxSpeed=4.2, mACC=10.6, maxDriftSpeed=10.3, mass=0.95),
    "FORMULA":  dict(maxSpeed=4.3, mACC=11.0, maxDriftSpeed=10.4, mass=0.85),
}

CAR_W, CAR_L = 0.8, 1.6
# The outer trigger is a little inside the body art, so a graze of the paint is forgiven;
# the centre trigger is small, so it reaches a piece's entry well after the outer one.
OUTER = [0.66, 1.4]
CENTER_RADIUS = 0.08


def write(rel, data):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def car(code, values):
    art = "sprites/cars/" + code.lower()
    # The root's local +y points backwards (the art faces -y), so the rear tyres are at +y.
    return {
        "name": code,
        "components": [
            dict(type="AE86Widget", **values,
                 carTran={"ref": "Body"}, crackGo={"ref": "Body/crack"},
                 shadowTran={"ref": "Shadow"},
                 trailTrans=[{"ref": "Body/TrailL"}, {"ref": "Body/TrailR"}],
                 selectGo={"ref": "Body/marker"}),
            {"type": "Rigidbody2D"},
            {"type": "BoxCollider2D", "size": OUTER},
        ],
        "children": [
            {"name": "Body", "components": [
                {"type": "SpriteRenderer", "sprite": art, "size": [CAR_W, CAR_L]}],
             "children": [
                 {"name": "crack", "active": False, "position": [0, 0, -0.001],
                  "components": [{"type": "SpriteRenderer", "sprite": "sprites/cars/crack",
                                  "size": [CAR_W, CAR_L]}]},
                 {"name": "marker", "position": [0, 0, 0.005],
                  "components": [{"type": "SpriteRenderer", "sprite": "sprites/cars/marker_player",
                                  "size": [1.3, 1.95]}]},
                 {"name": "TrailL", "position": [0.3, 0.5, 0]},
                 {"name": "TrailR", "position": [-0.3, 0.5, 0]},
             ]},
            {"name": "Shadow", "position": [0, -0.15, 0.01], "components": [
                {"type": "SpriteRenderer", "sprite": art + "_shadow", "size": [1.0, 1.8]}]},
            {"name": "Center", "components": [
                {"type": "CircleCollider2D", "radius": CENTER_RADIUS},
                {"type": "CarCenterListener"}]},
        ],
    }


def line():
    return {
        "name": "line",
        "components": [{"type": "LineWidget", "spLine": {"ref": "rope"}, "spShadow": {"ref": "shadow"}}],
        "children": [
            {"name": "rope", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "sprites/posts/rope", "drawMode": "sliced",
                 "border": [8, 0, 8, 0], "size": [1.0, 0.2], "pivot": [0, 0.5], "sortingOrder": 2}]},
            {"name": "shadow", "active": False, "position": [0, -0.15, 0.01], "components": [
                {"type": "SpriteRenderer", "sprite": "sprites/posts/rope_shadow", "drawMode": "sliced",
                 "border": [8, 0, 8, 0], "size": [1.0, 0.2], "pivot": [0, 0.5]}]},
        ],
    }


def trail():
    return {
        "name": "trail",
        "components": [
            {"type": "TrailRenderer", "time": 5, "minVertexDistance": 0.08, "width": 0.2,
             "texture": "sprites/effects/trail", "sortingOrder": -1,
             "colorGradient": {"colorKeys": [[0, "#ffffff"], [1, "#ffffff"]],
                               "alphaKeys": [[0, 1], [0.6, 1], [1, 0]]}},
            {"type": "TrailWidget"},
        ],
    }


SMOKES = {
    # kind, picture, colours, rate, linger
    "normalSmoke": (0, "smoke_normal", "#e8e8e8", "#bdbdbd", 22),
    "sandSmoke": (1, "smoke_sand", "#e8cf98", "#c9a464", 30),
    "iceSmoke": (2, "smoke_ice", "#eaf6ff", "#b8dcf2", 18),
}


def smoke(name, kind, sprite, c1, c2, rate):
    return {
        "name": name,
        "components": [
            {"type": "EffectWidget", "mType": kind},
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "maxParticles": 64,
             "startLifetime": [0.7, 1.2], "startSpeed": [0.4, 1.1], "startSize": [0.45, 0.8],
             "startRotation": [0, 360], "rotationSpeed": [-60, 60],
             "startColor": c1, "startColor2": c2, "rateOverTime": rate,
             "shape": "cone", "angle": 50, "direction": 90, "radius": 0.25, "damping": 1.5,
             "sizeOverLifetime": [0.8, 2.4],
             "colorOverLifetime": {"colorKeys": [[0, "#ffffff"], [1, "#ffffff"]],
                                   "alphaKeys": [[0, 0.55], [0.3, 0.4], [1, 0]]},
             "simulationSpace": "world", "sprite": "sprites/effects/" + sprite},
        ],
    }


def main():
    for code, values in CARS.items():
        write("prefabs/cars/" + code, car(code, values))
    write("prefabs/props/line", line())
    write("prefabs/props/trail", trail())
    for name, (kind, sprite, c1, c2, rate) in SMOKES.items():
        write("prefabs/effect/" + name, smoke(name, kind, sprite, c1, c2, rate))


if __name__ == "__main__":
    main()
