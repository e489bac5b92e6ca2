#!/usr/bin/python3
"""Writes the interface art under assets/sprites/ui (SVG drawn here, nothing copied).

Run:  /usr/bin/python3 tools/uiart/uiart.py      (Debian's Python: it has python3-fonttools)
The output is deterministic; commit the generated files. assets/sprites/ui/UI_ART.md lists
every file with its size, slice borders and use. The same look as the race world: bright,
saturated fills, a dark ink outline, a lip under everything that can be pressed, a soft shine
on top, light from the top-left.
"""

import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'artgen'))

from svg import Svg, shade, mix, rounded_poly, star_points, f  # noqa: E402
import glyphs  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'sprites', 'ui'))

INK = '#232c3d'        # outlines, dark text, shadows
INK_SOFT = '#3b4660'
PAPER = '#ffffff'
PAPER_LOW = '#e3eaf4'
GOLD = '#ffd23f'

# Each ramp: face top, face middle, face bottom, lip, outline.
RAMPS = {
    'primary': ('#ffd36b', '#ffa21f', '#f06e0f', '#c9580c', '#8a3a06'),     # orange: go, play
    'secondary': ('#a6e6ff', '#4fb8ff', '#2a7be0', '#1c58a8', '#0f3566'),   # blue: menus, options
    'green': ('#c6f78a', '#7ad957', '#3aa83a', '#2a7d2c', '#164d1a'),       # revive, claim, buy
    'red': ('#ffa394', '#ff5a4e', '#d93030', '#a11f24', '#5c0d12'),         # close, no
    'disabled': ('#eef1f5', '#c9cfd9', '#a4acba', '#818a99', '#5b6372'),
}

# ---------------------------------------------------------------------------------------------
# Panels, cards, pills (nine-slice)
# ---------------------------------------------------------------------------------------------


def panel_dark():
    """Dark glass card, 96 x 96, slices 32: the HUD's backing and dark overlays."""
    s = Svg(96, 96)
    s.rect(2, 6, 92, 88, rx=24, fill='#000000', fill_opacity=0.22)
    s.rect(2, 2, 92, 88, rx=24, fill=s.linear([(0, '#2c3850', 1), (1, '#151c2b', 1)]), fill_opacity=0.88,
           stroke='#ffffff', stroke_opacity=0.22, stroke_width=3)
    s.rect(12, 8, 72, 8, rx=4, fill='#ffffff', fill_opacity=0.10)
    return s


def card(face_top, face_bot, line, glow=None):
    """Card 64 x 64, corner radius 16, slices 24: list rows, level cells, daily days."""
    s = Svg(64, 64)
    s.rect(2, 6, 60, 56, rx=16, fill='#000000', fill_opacity=0.2)
    if glow:
        s.rect(1, 1, 62, 58, rx=17, fill=glow)
    s.rect(4 if glow else 2, 4 if glow else 2, 56 if glow else 60, 52 if glow else 56, rx=14 if glow else 16,
           fill=s.linear([(0, face_top, 1), (1, face_bot, 1)]), stroke=line, stroke_width=3)
    s.rect(10, 8, 44, 5, rx=2.5, fill='#ffffff', fill_opacity=0.55)
    return s


def pill(face, opacity, line, line_op):
    """Pill 96 x 64, slices 30 left/right, 26 top, 30 bottom: counters, price tags, HUD plates."""
    s = Svg(96, 64)
    s.rect(2, 5, 92, 56, rx=22, fill='#000000', fill_opacity=0.2)
    s.rect(2, 2, 92, 56, rx=22, fill=face, fill_opacity=opacity, stroke=line, stroke_opacity=line_op,
           stroke_width=3)
    return s


def title_banner():
    """Blue banner that sits over a panel's top edge, 192 x 96; stretches sideways only (slices 64
    left/right), drawn 96 high or scaled evenly."""
    s = Svg(192, 96)
    top, mid, bot, lip, line = RAMPS['secondary']
    # folded tails behind the banner
    for sx in (1, -1):
        cx = 96 - sx * 96
        pts = [(cx, 30), (cx + sx * 34, 30), (cx + sx * 34, 86), (cx, 86), (cx + sx * 14, 58)]
        s.poly(pts, fill=shade(bot, -0.25), stroke=line, stroke_width=3, stroke_linejoin='round')
    s.rect(20, 12, 152, 70, rx=14, fill=lip)
    s.rect(20, 6, 152, 70, rx=14, fill=s.linear([(0, top, 1), (0.5, mid, 1), (1, bot, 1)]), stroke=line,
           stroke_width=3)
    s.rect(32, 12, 128, 10, rx=5, fill='#ffffff', fill_opacity=0.45)
    return s


# ---------------------------------------------------------------------------------------------
# Buttons
# ---------------------------------------------------------------------------------------------


def button_sliced(ramp, pressed=False):
    """Button 128 x 128 with a lip: slices left/right 44, top 48, bottom 52. Pressed: the face sits
    down on its lip, same footprint, so a press never moves the button's box."""
    top, mid, bot, lip, line = RAMPS[ramp]
    s = Svg(128, 128)
    y = 10 if pressed else 4
    if pressed:
        top, mid, bot = shade(top, -0.08), shade(mid, -0.08), shade(bot, -0.08)
    s.rect(4, 14, 120, 110, rx=36, fill='#000000', fill_opacity=0.14 if pressed else 0.24)
    lip_y = 12 if pressed else 10
    s.rect(4, lip_y, 120, 118 - lip_y, rx=36, fill=lip, stroke=line, stroke_width=4)
    face_h = 106 if pressed else 108
    s.rect(4, y, 120, face_h, rx=36, fill=s.linear([(0, top, 1), (0.45, mid, 1), (1, bot, 1)]), stroke=line,
           stroke_width=4)
    s.rect(20, y + 8, 88, 16, rx=8, fill='#ffffff', fill_opacity=0.28 if pressed or ramp == 'disabled' else 0.45)
    return s


def button_round(ramp, pressed=False):
    """Round button 160 x 160 (an icon sits on it). Pressed: face down on the lip."""
    top, mid, bot, lip, line = RAMPS[ramp]
    if pressed:
        top, mid, bot = shade(top, -0.08), shade(mid, -0.08), shade(bot, -0.08)
    s = Svg(160, 160)
    dy = 6 if pressed else 0
    s.circle(80, 86, 72, fill='#000000', fill_opacity=0.14 if pressed else 0.24)
    s.circle(80, 82, 72, fill=lip, stroke=line, stroke_width=4)
    s.circle(80, 76 + dy, 72 - (dy * 0.0), fill=s.linear([(0, top, 1), (0.5, mid, 1), (1, bot, 1)]), stroke=line,
             stroke_width=4)
    s.path('M%s,%s A56,56 0 0 1 %s,%s' % (f(28), f(62 + dy), f(118), f(36 + dy)), fill='none', stroke='#ffffff',
           stroke_opacity=0.3 if pressed or ramp == 'disabled' else 0.5, stroke_width=9, stroke_linecap='round')
    return s


# ---------------------------------------------------------------------------------------------
# Icons: white glyphs with a soft drop, 96 x 96, drawn on buttons (tintable: the drop stays dark)
# ---------------------------------------------------------------------------------------------


class Pen:
    """Draws one layer of an icon: every primitive gets this layer's colour and offset."""

    def __init__(self, s, col, op, dy):
        self.s, self.col, self.op, self.dy = s, col, op, dy

    def fill(self, **kw):
        kw.setdefault('fill', self.col)
        kw.setdefault('fill_opacity', self.op)
        return kw

    def stroke(self, w, **kw):
        kw.setdefault('fill', 'none')
        kw.setdefault('stroke', self.col)
        kw.setdefault('stroke_opacity', self.op)
        kw.setdefault('stroke_width', w)
        kw.setdefault('stroke_linecap', 'round')
        kw.setdefault('stroke_linejoin', 'round')
        return kw

    def _g(self):
        self.s.group(transform='translate(0,%s)' % f(self.dy))

    def path(self, d, **kw):
        self._g(); self.s.path(d, **self.fill(**kw)); self.s.end()

    def holed(self, d):
        self._g(); self.s.path(d, **self.fill(fill_rule='evenodd')); self.s.end()

    def line(self, d, w):
        self._g(); self.s.path(d, **self.stroke(w)); self.s.end()

    def circle(self, cx, cy, r):
        self._g(); self.s.circle(cx, cy, r, **self.fill()); self.s.end()

    def ring(self, cx, cy, r, w):
        self._g(); self.s.circle(cx, cy, r, **self.stroke(w)); self.s.end()

    def rect(self, x, y, w, h, rx=0):
        self._g(); self.s.rect(x, y, w, h, rx=rx, **self.fill()); self.s.end()

    def poly(self, pts, r=0):
        self._g()
        if r:
            self.s.path(rounded_poly(pts, r), **self.fill())
        else:
            self.s.poly(pts, **self.fill())
        self.s.end()


def circle_path(cx, cy, r, ccw=False):
    sweep = 0 if ccw else 1
    return 'M%s,%s A%s,%s 0 1 %d %s,%s A%s,%s 0 1 %d %s,%s Z' % (
        f(cx - r), f(cy), f(r), f(r), sweep, f(cx + r), f(cy), f(r), f(r), sweep, f(cx - r), f(cy))


def rrect_path(x, y, w, h, r):
    return rounded_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r)


def arc_pts(cx, cy, r, a0, a1, n=24):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def pline(pts):
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts)


def g_play(p):
    p.poly([(34, 22), (76, 48), (34, 74)], r=7)


def g_pause(p):
    p.rect(26, 22, 16, 52, rx=5)
    p.rect(54, 22, 16, 52, rx=5)


def g_levels(p):
    # a 2 x 2 grid of level cells, one of them with a star cut out
    for x, y in ((20, 20), (52, 20), (20, 52)):
        p.rect(x, y, 24, 24, rx=6)
    star = star_points(64, 64, 14, 6)
    p.poly(star, r=1.5)


def g_garage(p):
    # a car seen from the front: cabin, body, two wheels; windscreen and lamps cut out
    body = rrect_path(14, 44, 68, 24, 9)
    cabin = rounded_poly([(26, 46), (33, 24), (63, 24), (70, 46)], 5)
    screen = rounded_poly([(33, 43), (38, 29), (58, 29), (63, 43)], 3)
    lamps = circle_path(26, 56, 5) + ' ' + circle_path(70, 56, 5)
    p.holed(body + ' ' + lamps)
    p.holed(cabin + ' ' + screen)
    p.rect(18, 64, 16, 14, rx=4)
    p.rect(62, 64, 16, 14, rx=4)


def g_history(p):
    # a clock with an arrow running back round it
    p.line(pline(arc_pts(48, 50, 28, 200, 520, 40)), 8)
    p.poly([(12, 40), (30, 42), (20, 56)], r=2)
    p.line('M48,34 L48,51 L60,58', 7)


def g_settings(p):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        r = 36 if (i % 4) in (0, 1) else 27
        pts.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    p.holed(rounded_poly(pts, 2.5) + ' ' + circle_path(48, 48, 11))


def g_howto(p):
    p.line('M34,36 C34,18 62,18 62,36 C62,48 48,48 48,60', 11)
    p.circle(48, 76, 7)


def g_share(p):
    p.line('M30,48 L64,28 M30,48 L64,68', 7)
    p.circle(28, 48, 12)
    p.circle(66, 26, 12)
    p.circle(66, 70, 12)


def g_rank(p):
    # a podium: 1st in the middle, highest
    p.rect(34, 30, 28, 50, rx=4)
    p.rect(10, 46, 24, 34, rx=4)
    p.rect(62, 56, 24, 24, rx=4)
    p.poly(star_points(48, 16, 11, 4.6), r=1)


def _speaker(p):
    p.poly([(14, 38), (28, 38), (46, 20), (46, 76), (28, 58), (14, 58)], r=4)


def g_sound_on(p):
    _speaker(p)
    p.line(pline(arc_pts(48, 48, 14, -50, 50, 12)), 7)
    p.line(pline(arc_pts(48, 48, 28, -52, 52, 16)), 7)


def g_sound_off(p):
    _speaker(p)
    p.line('M58,36 L82,60 M82,36 L58,60', 8)


def g_restart(p):
    # a loop arrow closing on itself
    p.line(pline(arc_pts(48, 50, 26, -60, 235, 40)), 9)
    p.poly([(58, 14), (80, 26), (60, 40)], r=2)


def g_retry(p):
    p.line(pline(arc_pts(48, 50, 28, -60, 235, 40)), 8)
    p.poly([(60, 12), (84, 26), (62, 41)], r=2)
    p.poly([(42, 38), (60, 50), (42, 62)], r=3)


def g_close(p):
    p.line('M28,28 L68,68 M68,28 L28,68', 13)


def g_revive(p):
    # a heart with a plus cut out: one more life
    heart = ('M48,80 C20,62 12,48 12,36 C12,22 22,14 33,14 C40,14 45,18 48,24 C51,18 56,14 63,14 '
             'C74,14 84,22 84,36 C84,48 76,62 48,80 Z')
    plus = rrect_path(44, 28, 8, 32, 2) + ' ' + rrect_path(32, 40, 32, 8, 2)
    p.holed(heart + ' ' + plus)


def g_next(p):
    p.line('M20,48 L70,48', 12)
    p.poly([(52, 24), (82, 48), (52, 72)], r=5)


def g_back(p):
    p.line('M76,48 L26,48', 12)
    p.poly([(44, 24), (14, 48), (44, 72)], r=5)


def g_home(p):
    p.poly([(48, 14), (84, 46), (74, 46), (74, 80), (56, 80), (56, 60), (40, 60), (40, 80), (22, 80), (22, 46),
            (12, 46)], r=3)


def g_check(p):
    p.line('M20,50 L40,70 L78,28', 14)


def g_plus(p):
    p.line('M48,20 L48,76 M20,48 L76,48', 14)


def g_random(p):
    # a die, three pips cut out
    face = rounded_poly([(16, 16), (80, 16), (80, 80), (16, 80)], 14)
    pips = ' '.join(circle_path(x, y, 7) for x, y in ((32, 32), (48, 48), (64, 64)))
    p.holed(face + ' ' + pips)


ICONS = [
    ('play', g_play, 'start the race (menu), play a level'),
    ('levels', g_levels, 'open the level list'),
    ('garage', g_garage, 'open the car garage'),
    ('history', g_history, 'open the run history'),
    ('settings', g_settings, 'open the settings'),
    ('howto', g_howto, 'open how-to-play'),
    ('share', g_share, 'share a screenshot'),
    ('rank', g_rank, 'open the leaderboards'),
    ('sound_on', g_sound_on, 'sound toggle, sound is on'),
    ('sound_off', g_sound_off, 'sound toggle, sound is off'),
    ('pause', g_pause, 'pause the race (HUD)'),
    ('resume', g_play, 'resume the race (pause panel); same triangle as play'),
    ('restart', g_restart, 'restart the race (pause panel)'),
    ('retry', g_retry, 'try again after a crash or a lost level'),
    ('close', g_close, 'close an overlay'),
    ('revive', g_revive, 'revive after a crash'),
    ('next', g_next, 'next level'),
    ('back', g_back, 'back / previous page'),
    ('home', g_home, 'back to the menu'),
    ('check', g_check, 'claimed / selected / confirm'),
    ('plus', g_plus, 'free stars, add'),
    ('random', g_random, 'random car (garage)'),
]


def icon(draw):
    s = Svg(96, 96)
    draw(Pen(s, INK, 0.35, 4))
    draw(Pen(s, PAPER, 1.0, 0))
    return s


# ---------------------------------------------------------------------------------------------
# Cups, lock, stars
# ---------------------------------------------------------------------------------------------

CUP_METALS = {
    'gold': ('#fff4b0', '#ffd23f', '#e69a0c', '#8a5200'),
    'silver': ('#ffffff', '#d5dde8', '#98a4b6', '#4d5666'),
    'bronze': ('#ffd9b0', '#e39a5c', '#b0602a', '#5e2e10'),
}


def cup(metal, place):
    hi, mid, lo, line = CUP_METALS[metal]
    s = Svg(160, 160)
    s.ellipse(80, 150, 52, 8, fill='#000000', fill_opacity=0.25)
    metal_fill = s.linear([(0, hi, 1), (0.35, mid, 1), (1, lo, 1)], x1=0, y1=0, x2=100, y2=0)
    # handles
    for sx in (1, -1):
        cx = 80 + sx * 50
        s.path('M%s,36 C%s,36 %s,78 %s,82' % (f(80 + sx * 40), f(cx + sx * 14), f(cx + sx * 6), f(80 + sx * 22)),
               fill='none', stroke=line, stroke_width=16, stroke_linecap='round')
        s.path('M%s,36 C%s,36 %s,78 %s,82' % (f(80 + sx * 40), f(cx + sx * 14), f(cx + sx * 6), f(80 + sx * 22)),
               fill='none', stroke=mid, stroke_width=8, stroke_linecap='round')
    # bowl
    bowl = 'M34,22 L126,22 C126,70 108,96 80,100 C52,96 34,70 34,22 Z'
    s.path(bowl, fill=metal_fill, stroke=line, stroke_width=5, stroke_linejoin='round')
    s.path('M46,30 C46,60 56,80 70,88', fill='none', stroke='#ffffff', stroke_opacity=0.55, stroke_width=7,
           stroke_linecap='round')
    s.rect(30, 16, 100, 12, rx=6, fill=s.linear([(0, hi, 1), (1, mid, 1)]), stroke=line, stroke_width=4)
    # stem and plinth
    s.path('M70,98 L90,98 L88,114 L72,114 Z', fill=lo, stroke=line, stroke_width=4, stroke_linejoin='round')
    s.rect(52, 112, 56, 12, rx=4, fill=mid, stroke=line, stroke_width=4)
    s.rect(44, 122, 72, 24, rx=6, fill=s.linear([(0, '#4a5670', 1), (1, '#2a3246', 1)]), stroke=INK,
           stroke_width=4)
    # the place on the bowl, as letterforms
    glyphs.text(s, str(place), 80, 76, 52, fill=line, fill_opacity=0.35)
    glyphs.text(s, str(place), 80, 73, 52, fill='#ffffff')
    s.rect(58, 129, 44, 10, rx=3, fill=mid)
    return s


def gift():
    """Gift box 128 x 128: the big reward of the last daily day."""
    s = Svg(128, 128)
    s.ellipse(64, 118, 44, 7, fill='#000000', fill_opacity=0.25)
    body = s.linear([(0, '#ff8a7a', 1), (1, '#d93030', 1)])
    s.rect(18, 54, 92, 62, rx=8, fill=body, stroke=INK, stroke_width=4)
    s.rect(10, 38, 108, 24, rx=8, fill=s.linear([(0, '#ffa394', 1), (1, '#ff5a4e', 1)]), stroke=INK, stroke_width=4)
    s.rect(54, 38, 20, 78, fill=GOLD, stroke=INK, stroke_width=3)
    for sx in (1, -1):
        s.path('M64,38 C%s,10 %s,14 %s,30 C%s,38 %s,40 64,38 Z' % (f(64 + sx * 20), f(64 + sx * 44), f(64 + sx * 38),
                                                                f(64 + sx * 34), f(64 + sx * 18)),
               fill=GOLD, stroke=INK, stroke_width=4, stroke_linejoin='round')
    s.circle(64, 36, 8, fill='#ffb400', stroke=INK, stroke_width=3)
    s.rect(16, 42, 40, 6, rx=3, fill='#ffffff', fill_opacity=0.5)
    return s


def lock():
    s = Svg(96, 96)
    s.ellipse(48, 88, 30, 5, fill='#000000', fill_opacity=0.25)
    s.path('M28,44 L28,30 C28,8 68,8 68,30 L68,44', fill='none', stroke=INK, stroke_width=16,
           stroke_linecap='round')
    s.path('M28,44 L28,30 C28,8 68,8 68,30 L68,44', fill='none', stroke='#c8d0dc', stroke_width=8,
           stroke_linecap='round')
    s.rect(16, 40, 64, 46, rx=10, fill=s.linear([(0, '#ffe58a', 1), (0.5, '#ffc52e', 1), (1, '#e08a0a', 1)]),
           stroke=INK, stroke_width=4)
    s.rect(24, 45, 48, 6, rx=3, fill='#ffffff', fill_opacity=0.5)
    s.path(circle_path(48, 60, 7) + ' M45,62 L51,62 L53,76 L43,76 Z', fill=INK)
    return s


def star(size, empty=False):
    s = Svg(size, size)
    k = size / 128.0
    s.group(transform='scale(%s)' % f(k))
    if empty:
        s.poly(star_points(64, 68, 60, 26), fill='#000000', fill_opacity=0.28, stroke=INK, stroke_opacity=0.55,
               stroke_width=5, stroke_linejoin='round')
        s.poly(star_points(64, 70, 50, 21), fill='#000000', fill_opacity=0.18)
    else:
        s.poly(star_points(64, 72, 60, 26), fill='#000000', fill_opacity=0.22)
        s.poly(star_points(64, 66, 60, 26), fill='#b86e00', stroke='#6e3d00', stroke_width=5,
               stroke_linejoin='round')
        s.poly(star_points(64, 64, 50, 21), fill=s.linear([(0, '#fff3a6', 1), (0.5, '#ffd23f', 1),
                                                           (1, '#f39a0c', 1)]))
        # facets: the lit upper-left halves of the points
        pts = star_points(64, 64, 50, 21)
        for i in (0, 8):
            a, b = pts[i], pts[(i + 1) % 10]
            s.poly([(64, 64), a, b], fill='#ffffff', fill_opacity=0.28)
        s.path('M56,36 L60,24', stroke='#ffffff', stroke_width=5, stroke_linecap='round', stroke_opacity=0.85)
    s.end()
    return s


# ---------------------------------------------------------------------------------------------
# Logos (letterforms built as paths from the display and CJK fonts)
# ---------------------------------------------------------------------------------------------


def _speed_lines(s, x, y, n, length, gap, col, op):
    for i in range(n):
        ln = length * (1 - 0.22 * i)
        s.rect(x - ln, y + i * gap, ln, 7, rx=3.5, fill=col, fill_opacity=op)


def logo_en():
    s = Svg(640, 240)
    word, skew = 'ZORVAN', -12
    size = glyphs.fit_size(word, 520, tracking=0.02)
    base = 150
    # a road swoosh under the word
    s.path('M40,200 C180,150 460,230 610,170 L616,186 C470,250 190,176 52,222 Z', fill=INK, fill_opacity=0.9)
    s.path('M60,204 C200,166 440,236 600,182', fill='none', stroke=GOLD, stroke_width=5, stroke_dasharray=None,
           stroke_linecap='round')
    _speed_lines(s, 58, 70, 3, 40, 20, INK, 0.85)
    glyphs.text(s, word, 330, base + 10, size, tracking=0.02, skew=skew, fill=INK, stroke=INK, stroke_width=26,
                stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, tracking=0.02, skew=skew, fill=INK, stroke=INK, stroke_width=22,
                stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, tracking=0.02, skew=skew, fill='#ffffff', stroke='#ffffff',
                stroke_width=8, stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, tracking=0.02, skew=skew,
                fill=s.linear([(0, '#ffe27a', 1), (0.5, '#ffa21f', 1), (1, '#e4520c', 1)]))
    return s


def logo_cn():
    s = Svg(640, 300)
    _speed_lines(s, 70, 60, 3, 44, 22, INK, 0.85)
    word, size, base = '漂移', 170, 178
    glyphs.text(s, word, 330, base + 10, size, font_path=glyphs.CJK_FONT, skew=-8, fill=INK, stroke=INK,
                stroke_width=30, stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, font_path=glyphs.CJK_FONT, skew=-8, fill=INK, stroke=INK,
                stroke_width=26, stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, font_path=glyphs.CJK_FONT, skew=-8, fill='#ffffff', stroke='#ffffff',
                stroke_width=12, stroke_linejoin='round')
    glyphs.text(s, word, 330, base, size, font_path=glyphs.CJK_FONT, skew=-8, fill='#ffa21f', stroke='#ffa21f',
                stroke_width=5, stroke_linejoin='round')
    # the Latin name on a road band under the characters
    s.rect(150, 210, 360, 70, rx=18, fill=INK)
    s.rect(156, 216, 348, 58, rx=14, fill=s.linear([(0, '#4fb8ff', 1), (1, '#2a7be0', 1)]))
    glyphs.text(s, 'ZORVAN', 330, 262, 56, tracking=0.12, skew=-10, fill='#ffffff')
    return s


# ---------------------------------------------------------------------------------------------
# Tutorial hand, revive ring, ribbons, rays
# ---------------------------------------------------------------------------------------------


def hand():
    """A pointing hand, finger tip at (56, 14) of 160 x 160: place the image so that point is on
    the spot to touch (pivot 0.35, 0.91 from the bottom-left)."""
    s = Svg(160, 160)
    skin = s.linear([(0, '#ffffff', 1), (1, '#e4e9f2', 1)])
    outline = dict(stroke=INK, stroke_width=5, stroke_linejoin='round')
    s.group(transform='translate(0,0)')
    # drop shadow
    s.group(transform='translate(6,6)')
    s.path('M44,20 C44,8 68,8 68,20 L68,70 L110,70 C128,70 136,84 134,102 L130,132 C128,146 118,152 104,152 '
           'L70,152 C58,152 50,146 44,136 L22,104 C16,94 26,84 36,90 L44,96 Z', fill='#000000', fill_opacity=0.22)
    s.end()
    # palm and fingers behind the pointing finger
    s.path('M60,78 C60,68 80,66 82,78 L82,90 C82,80 102,78 104,90 L104,96 C104,86 124,86 126,98 L128,128 '
           'C128,144 118,152 104,152 L70,152 C58,152 50,146 44,136 L22,104 C16,94 26,84 36,90 L44,98 Z',
           fill=skin, **outline)
    s.path('M44,20 C44,8 68,8 68,20 L68,100 L44,100 Z', fill=skin, **outline)
    s.path('M82,80 L82,100 M104,92 L104,106', fill='none', stroke=INK, stroke_width=4, stroke_linecap='round')
    # the cuff
    s.path('M62,150 L112,150 L114,158 L60,158 Z', fill='#4fb8ff', stroke=INK, stroke_width=4, stroke_linejoin='round')
    s.path('M50,24 C50,16 56,14 58,14', fill='none', stroke='#ffffff', stroke_width=4, stroke_linecap='round')
    s.end()
    return s


def tap_ring():
    s = Svg(128, 128)
    s.circle(64, 64, 54, fill='none', stroke='#ffffff', stroke_width=8, stroke_opacity=0.9)
    s.circle(64, 64, 40, fill='#ffffff', fill_opacity=0.25)
    return s


def ring(track):
    """Revive timer ring 240 x 240: the track (dark) and the fill (drawn radially filled)."""
    s = Svg(240, 240)
    if track:
        s.circle(120, 124, 112, fill='#000000', fill_opacity=0.25)
        s.circle(120, 120, 112, fill=s.radial([(0, '#2c3850', 1), (1, '#151c2b', 1)]), stroke=INK, stroke_width=4)
        s.circle(120, 120, 92, fill='none', stroke='#000000', stroke_opacity=0.35, stroke_width=22)
        s.circle(120, 120, 72, fill='#ffffff', fill_opacity=0.06)
    else:
        s.circle(120, 120, 92, fill='none', stroke=s.linear([(0, '#c6f78a', 1), (1, '#3aa83a', 1)]),
                 stroke_width=22)
        s.circle(120, 120, 92, fill='none', stroke='#ffffff', stroke_opacity=0.35, stroke_width=6)
    return s


def ribbon(colours):
    """Ribbon 256 x 96 with forked tails; stretches sideways only (slices 96 left/right)."""
    face, low, line = colours
    s = Svg(256, 96)
    for sx in (1, -1):
        x0 = 0 if sx == 1 else 256
        pts = [(x0, 26), (x0 + sx * 64, 26), (x0 + sx * 64, 88), (x0, 88), (x0 + sx * 20, 57)]
        s.poly(pts, fill=low, stroke=line, stroke_width=4, stroke_linejoin='round')
        s.poly([(x0 + sx * 44, 80), (x0 + sx * 64, 88), (x0 + sx * 64, 74)], fill=shade(low, -0.35))
    s.rect(40, 8, 176, 72, rx=10, fill=shade(face, -0.3))
    s.rect(40, 4, 176, 70, rx=10, fill=s.linear([(0, shade(face, 0.25), 1), (1, face, 1)]), stroke=line,
           stroke_width=4)
    s.rect(52, 10, 152, 8, rx=4, fill='#ffffff', fill_opacity=0.4)
    return s


def rays():
    """Soft white light rays 512 x 512, spun slowly behind a reward (cups, stars, cars)."""
    s = Svg(512, 512)
    # each ray is three stacked wedges of falling length, so it fades toward its tip
    for i in range(12):
        for reach, op in ((256, 0.10), (190, 0.14), (120, 0.2)):
            a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
            pts = [(256, 256), (256 + reach * math.cos(a0), 256 + reach * math.sin(a0)),
                   (256 + reach * math.cos(a1), 256 + reach * math.sin(a1))]
            s.poly(pts, fill='#ffffff', fill_opacity=op)
    s.circle(256, 256, 110, fill=s.radial([(0, '#ffffff', 0.7), (1, '#ffffff', 0)]))
    return s


def burst():
    """A spiky "NEW" badge 128 x 128 (text drawn over it), for new records and new cars."""
    s = Svg(128, 128)
    pts = star_points(64, 66, 60, 50, n=16)
    s.poly(pts, fill='#000000', fill_opacity=0.22)
    pts = star_points(64, 62, 60, 50, n=16)
    s.poly(pts, fill=s.linear([(0, '#ff8a7a', 1), (1, '#d93030', 1)]), stroke='#5c0d12', stroke_width=4,
           stroke_linejoin='round')
    s.circle(64, 62, 42, fill='none', stroke='#ffffff', stroke_opacity=0.5, stroke_width=3)
    return s


# ---------------------------------------------------------------------------------------------
# HUD
# ---------------------------------------------------------------------------------------------


def hud_speed_badge():
    """Speed level badge 128 x 128: a gauge; the level text ("S3") goes in the middle."""
    s = Svg(128, 128)
    s.circle(64, 68, 58, fill='#000000', fill_opacity=0.25)
    s.circle(64, 64, 58, fill=s.radial([(0, '#2c3850', 1), (1, '#121826', 1)]), stroke='#ffffff',
             stroke_opacity=0.3, stroke_width=3)
    # coloured gauge arc: cool to hot, from bottom-left round the top to bottom-right
    n = 9
    for i in range(n):
        a0 = 135 + i * 270.0 / n + 3
        a1 = 135 + (i + 1) * 270.0 / n - 3
        ramp = ['#4fb8ff', '#7ad957', '#ffd23f', '#ff5a4e']
        t = i / (n - 1.0) * (len(ramp) - 1)
        k = min(int(t), len(ramp) - 2)
        col = mix(ramp[k], ramp[k + 1], t - k)
        s.path(pline(arc_pts(64, 64, 48, a0, a1, 6)), fill='none', stroke=col, stroke_width=9)
    s.path(pline(arc_pts(64, 64, 38, 140, 400, 30)), fill='none', stroke='#ffffff', stroke_opacity=0.15,
           stroke_width=2)
    return s


def hud_score_icon():
    """Score icon 64 x 64: the towing post a checkpoint counts, with its gold ring."""
    s = Svg(64, 64)
    s.ellipse(32, 56, 20, 5, fill='#000000', fill_opacity=0.3)
    s.circle(32, 30, 24, fill='#ffd23f', stroke=INK, stroke_width=4)
    s.circle(32, 30, 15, fill='#ff8a1f', stroke=INK, stroke_width=3)
    s.circle(32, 30, 6, fill='#ffffff')
    s.path('M16,22 A18,18 0 0 1 28,12', fill='none', stroke='#ffffff', stroke_opacity=0.7, stroke_width=4,
           stroke_linecap='round')
    return s


def hud_pos_icon():
    """Position icon 64 x 64: a racing helmet, beside the "2/4" place text."""
    s = Svg(64, 64)
    s.path('M8,40 C8,18 22,8 36,8 C50,8 58,20 58,32 L58,44 C58,50 54,54 48,54 L16,54 C11,54 8,50 8,44 Z',
           fill=s.linear([(0, '#ff8a7a', 1), (1, '#d93030', 1)]), stroke=INK, stroke_width=4, stroke_linejoin='round')
    s.path('M30,24 L56,24 L56,38 L34,38 C30,38 28,34 28,30 Z', fill='#2c3850', stroke=INK, stroke_width=3,
           stroke_linejoin='round')
    s.path('M10,44 L46,44', fill='none', stroke='#ffffff', stroke_width=5, stroke_linecap='round')
    s.path('M18,18 C22,14 28,12 32,12', fill='none', stroke='#ffffff', stroke_opacity=0.7, stroke_width=4,
           stroke_linecap='round')
    return s


def hud_progress(fill):
    """Progress bar 64 x 32, slices 16: the track (dark) or the fill (drawn horizontally filled)."""
    s = Svg(64, 32)
    if fill:
        s.rect(4, 4, 56, 24, rx=10, fill=s.linear([(0, '#ffe27a', 1), (0.5, '#ffb400', 1), (1, '#f06e0f', 1)]))
        s.rect(10, 7, 44, 5, rx=2.5, fill='#ffffff', fill_opacity=0.55)
    else:
        s.rect(1, 2, 62, 28, rx=12, fill='#121826', fill_opacity=0.85, stroke='#ffffff', stroke_opacity=0.35,
               stroke_width=2.5)
    return s


def hud_flag(finish):
    """Flag 64 x 64 for the ends of the progress bar: green start, chequered finish. Pole foot at
    (14, 60)."""
    s = Svg(64, 64)
    s.rect(10, 4, 7, 58, rx=3, fill=INK)
    s.rect(12, 6, 3, 54, rx=1.5, fill='#c8d0dc')
    s.path('M16,8 C30,2 40,16 58,8 L58,36 C40,44 30,30 16,36 Z', fill='#ffffff' if finish else '#7ad957',
           stroke=INK, stroke_width=3.5, stroke_linejoin='round')
    if finish:
        for r in range(3):
            for c in range(4):
                if (r + c) % 2 == 0:
                    x = 18 + c * 10
                    s.rect(x, 10 + r * 8.5 + (2 if c in (1, 2) else 0), 10, 8.5, fill=INK)
    return s


def hud_dot(player):
    """Car marker on the progress bar 40 x 40."""
    s = Svg(40, 40)
    s.circle(20, 22, 16, fill='#000000', fill_opacity=0.3)
    s.circle(20, 20, 16, fill='#ffa21f' if player else '#c9cfd9', stroke=INK if player else '#5b6372',
             stroke_width=3)
    s.circle(20, 20, 8, fill='#ffffff' if player else '#8c95a5')
    return s


def level_cell(state):
    """Level list cell 160 x 160: open, locked, current. The level number and its stars go on top."""
    s = Svg(160, 160)
    ramp = {'open': RAMPS['secondary'], 'current': RAMPS['primary'], 'locked': RAMPS['disabled']}[state]
    top, mid, bot, lip, line = ramp
    s.rect(8, 20, 144, 136, rx=30, fill='#000000', fill_opacity=0.22)
    s.rect(8, 14, 144, 136, rx=30, fill=lip, stroke=line, stroke_width=4)
    s.rect(8, 6, 144, 136, rx=30, fill=s.linear([(0, top, 1), (0.5, mid, 1), (1, bot, 1)]), stroke=line,
           stroke_width=4)
    s.rect(26, 14, 108, 14, rx=7, fill='#ffffff', fill_opacity=0.4)
    return s


def garage_stage():
    """A round turntable 480 x 200 the garage's car stands on."""
    s = Svg(480, 200)
    s.ellipse(240, 126, 226, 70, fill='#000000', fill_opacity=0.25)
    s.ellipse(240, 114, 226, 70, fill='#1c58a8', stroke=INK, stroke_width=5)
    s.ellipse(240, 100, 226, 70, fill=s.linear([(0, '#a6e6ff', 1), (1, '#2a7be0', 1)]), stroke=INK, stroke_width=5)
    s.ellipse(240, 100, 170, 50, fill='none', stroke='#ffffff', stroke_opacity=0.45, stroke_width=5,
              stroke_dasharray='26,18')
    s.ellipse(240, 96, 110, 30, fill='#ffffff', fill_opacity=0.25)
    return s


def generate():
    def out(name):
        p = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p

    panel_dark().save(out('panel_dark.svg'))
    card('#ffffff', '#e3eaf4', INK).save(out('card.svg'))
    card('#fff8dc', '#ffe8a0', '#8a5200', glow='#ffb400').save(out('card_selected.svg'))
    card('#d5dbe5', '#b9c1ce', '#5b6372').save(out('card_dim.svg'))
    pill('#121826', 0.78, '#ffffff', 0.3).save(out('pill_dark.svg'))
    pill('#ffffff', 1.0, INK, 1.0).save(out('pill_light.svg'))
    title_banner().save(out('title_banner.svg'))
    for ramp in ('primary', 'secondary', 'green'):
        button_sliced(ramp).save(out('btn_%s.svg' % ramp))
        button_sliced(ramp, True).save(out('btn_%s_pressed.svg' % ramp))
    button_sliced('disabled').save(out('btn_disabled.svg'))
    for ramp in ('primary', 'secondary', 'green', 'red'):
        button_round(ramp).save(out('btn_round_%s.svg' % ramp))
        button_round(ramp, True).save(out('btn_round_%s_pressed.svg' % ramp))
    button_round('disabled').save(out('btn_round_disabled.svg'))
    for name, draw, _ in ICONS:
        icon(draw).save(out('icons/%s.svg' % name))
    for i, metal in enumerate(('gold', 'silver', 'bronze')):
        cup(metal, i + 1).save(out('cup_%d.svg' % (i + 1)))
    lock().save(out('lock.svg'))
    gift().save(out('gift.svg'))
    star(128).save(out('star_big.svg'))
    star(128, empty=True).save(out('star_empty.svg'))
    logo_en().save(out('logo_en.svg'))
    logo_cn().save(out('logo_cn.svg'))
    hand().save(out('hand.svg'))
    tap_ring().save(out('tap_ring.svg'))
    ring(True).save(out('ring_track.svg'))
    ring(False).save(out('ring_fill.svg'))
    ribbon(('#ff5a4e', '#b82a2a', '#5c0d12')).save(out('ribbon_red.svg'))
    ribbon(('#ffc21f', '#d98a0c', '#6e3d00')).save(out('ribbon_gold.svg'))
    rays().save(out('rays.svg'))
    burst().save(out('burst.svg'))
    hud_speed_badge().save(out('hud/speed_badge.svg'))
    hud_score_icon().save(out('hud/score_icon.svg'))
    hud_pos_icon().save(out('hud/pos_icon.svg'))
    hud_progress(False).save(out('hud/progress_track.svg'))
    hud_progress(True).save(out('hud/progress_fill.svg'))
    hud_flag(False).save(out('hud/flag_start.svg'))
    hud_flag(True).save(out('hud/flag_finish.svg'))
    hud_dot(True).save(out('hud/dot_player.svg'))
    hud_dot(False).save(out('hud/dot_rival.svg'))
    for state in ('open', 'current', 'locked'):
        level_cell(state).save(out('level_cell_%s.svg' % state))
    garage_stage().save(out('garage_stage.svg'))
    print('interface art written to', ROOT)


if __name__ == '__main__':
    generate()
