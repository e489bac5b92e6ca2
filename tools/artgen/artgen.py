#!/usr/bin/env python3
"""Writes the game's sprites under assets/sprites (SVG drawings and a few generated PNG textures).

Run from anywhere:  python3 tools/artgen/artgen.py
Everything is drawn here; nothing is copied from elsewhere. Re-running overwrites the files with
identical content (all randomness is seeded).
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cars  # noqa: E402
import garage  # noqa: E402
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'sprites'))


def out(rel):
    p = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def gen_cars():
    for code, fn in cars.CARS:
        cars.make_car(code, fn).save(out('cars/%s.svg' % code.lower()))
        cars.make_shadow(code).save(out('cars/%s_shadow.svg' % code.lower()))
    cars.make_generic_shadow().save(out('cars/shadow.svg'))
    cars.make_crack().save(out('cars/crack.svg'))
    cars.make_marker().save(out('cars/marker_player.svg'))


def main():
    gen_cars()
    world.generate(out)
    garage.generate(out)
    print('sprites written to', ROOT)


if __name__ == '__main__':
    main()
