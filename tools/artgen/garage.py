"""Garage pictures of the cars: each car upright (nose to the top of the screen, as the player
sees it driving) over its soft shadow, at twice the world art's raster size, and a silhouette of
the same outline for cars the player does not own yet.

The silhouette is the car drawing with every paint replaced by one flat slate colour, so the
shape is the car's own (wings, roll cage, roof sign) while no livery gives it away; a light rim
drawn behind it keeps it readable on a dark panel.
"""

import re

import cars
from svg import Svg

BLEED = 12                      # room for the shadow around the 100 x 200 car canvas
VW, VH = cars.W + 2 * BLEED, cars.H + 2 * BLEED
PX_W, PX_H = 2 * VW, 2 * VH     # 248 x 448: crisp at the garage row's drawn size

SILHOUETTE = '#2b3244'
RIM = '#8fa3c4'

_PAINT = re.compile(r'(fill|stroke|stop-color)="(#[0-9a-fA-F]{6}|url\(#[^)]*\))"')


def _shadow(s, code):
    y0, y1, hw = cars.FOOTPRINT[code]
    for grow, op in ((10, 0.10), (7, 0.12), (4, 0.16), (1.5, 0.22)):
        s.rect(BLEED + 50 - hw - grow, BLEED + y0 - grow + 3, (hw + grow) * 2, (y1 - y0) + grow * 2,
               rx=16 + grow, fill='#000000', fill_opacity=op)


def _car_body(fn):
    s = Svg(cars.PX_W, cars.PX_H, cars.W, cars.H)
    fn(s)
    return s


def make_picture(code, fn):
    s = Svg(PX_W, PX_H, VW, VH)
    _shadow(s, code)
    car = _car_body(fn)
    s.defs.extend(car.defs)
    s._ids = car._ids
    s.group('translate(%d %d)' % (BLEED, BLEED))
    s.body.extend(car.body)
    s.end()
    return s


def _flatten(body, colour):
    return [_PAINT.sub(lambda m: '%s="%s"' % (m.group(1), colour), part) for part in body]


def make_silhouette(code, fn):
    s = Svg(PX_W, PX_H, VW, VH)
    car = _car_body(fn)
    # The rim: the flattened car a little larger, in a light colour, behind the silhouette.
    s.group('translate(%s %s) scale(1.04)' % (BLEED - 2, BLEED - 4), opacity=0.55)
    s.body.extend(_flatten(car.body, RIM))
    s.end()
    s.group('translate(%d %d)' % (BLEED, BLEED))
    s.body.extend(_flatten(car.body, SILHOUETTE))
    s.end()
    return s


def generate(out):
    for code, fn in cars.CARS:
        make_picture(code, fn).save(out('garage/%s.svg' % code.lower()))
        make_silhouette(code, fn).save(out('garage/%s_locked.svg' % code.lower()))
