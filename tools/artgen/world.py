"""Road surfaces, road marks, posts, rope, pickups, effects, background, scenery and UI pieces."""

import math
import random

from png import write_png, TileNoise, fbm
from svg import Svg, shade, mix, rounded_poly, star_points, smooth_closed, f

# ---------------------------------------------------------------------------------------------
# Road textures (PNG, 100 px per world unit)
# ---------------------------------------------------------------------------------------------

TILE_LEN = 240        # one tile is 2.4 world units of road length
KERB_PERIOD = 80      # kerb blocks of 0.4 + 0.4

SURFACES = {
    # base colour, kerb colours A and B, edge line colour
    'normal': dict(base=(74, 80, 95), kerb=((226, 58, 52), (246, 246, 242)), line=(240, 240, 236)),
    'sand': dict(base=(228, 193, 124), kerb=((232, 122, 38), (252, 240, 214)), line=(255, 246, 224)),
    'ice': dict(base=(206, 236, 249), kerb=((44, 132, 232), (250, 253, 255)), line=(255, 255, 255)),
}


def _clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def _surface_pixel(kind, u, v, rnd, noises, px, py, w, h, vrep=1):
    """Colour of the bare surface at tile coordinates u, v in [0, 1)."""
    base = SURFACES[kind]['base']
    n = fbm(noises, u, v) - 0.5
    g = rnd.random() - 0.5
    if kind == 'normal':
        k = n * 22 + g * 16
        if rnd.random() < 0.012:
            k += 26          # light pebbles in the mix
        elif rnd.random() < 0.012:
            k -= 18
        return tuple(b + k for b in base)
    if kind == 'sand':
        # wind ripples running across the road, slightly wavy
        wav = math.sin(2 * math.pi * (v * 10 + 0.35 * math.sin(2 * math.pi * u * 2) + n * 0.6))
        ridge = max(0.0, wav) ** 3
        k = n * 26 + g * 14 - ridge * 16 + max(0.0, -wav) ** 4 * 6
        if rnd.random() < 0.01:
            k -= 40
        return (base[0] + k, base[1] + k * 0.9, base[2] + k * 0.7)
    # ice: pale with long bright streaks and a cool mottling
    streak = max(0.0, math.sin(2 * math.pi * (u * 3 + v * vrep + n * 0.8))) ** 8
    k = n * 18 + g * 6 + streak * 22
    return (base[0] + k * 0.8, base[1] + k * 0.6, base[2] + k * 0.3)


def _draw_cracks(pix, w, h, seed, colour, count, alpha=0.5, x_min=0, x_max=None):
    """Random wandering cracks, wrapping top to bottom; kept between x_min and x_max."""
    rnd = random.Random(seed)
    x_max = w if x_max is None else x_max
    for _ in range(count):
        x, y = rnd.uniform(x_min + 10, x_max - 10), rnd.uniform(0, h)
        a = rnd.uniform(0, math.pi * 2)
        for step in range(rnd.randint(30, 70)):
            a += rnd.uniform(-0.5, 0.5)
            x += math.cos(a) * 1.2
            y += math.sin(a) * 1.2
            if x < x_min or x >= x_max:
                break
            ix, iy = int(x) % w, int(y) % h
            i = (iy * w + ix) * 4
            for c in range(3):
                pix[i + c] = _clamp8(pix[i + c] * (1 - alpha) + colour[c] * alpha)
            if rnd.random() < 0.03:
                a += rnd.choice((-1, 1)) * 1.2


def _draw_soft_cracks(pix, w, h, seed, colour, count, alpha=0.5, x_min=0, x_max=None):
    """Wandering cracks as continuous soft lines (each step splatted over the four nearest
    pixels), wrapping top to bottom, kept between x_min and x_max."""
    rnd = random.Random(seed)
    x_max = w if x_max is None else x_max
    for _ in range(count):
        x, y = rnd.uniform(x_min + 10, x_max - 10), rnd.uniform(0, h)
        a = rnd.uniform(0, math.pi * 2)
        strength = alpha * rnd.uniform(0.55, 1.0)
        for step in range(rnd.randint(60, 150)):
            a += rnd.uniform(-0.3, 0.3)
            x += math.cos(a) * 0.6
            y += math.sin(a) * 0.6
            if x < x_min + 1 or x >= x_max - 2:
                break
            x0, y0 = int(math.floor(x)), int(math.floor(y))
            fx, fy = x - x0, y - y0
            for dx, dy, wgt in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)), (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
                ix, iy = (x0 + dx) % w, (y0 + dy) % h
                i = (iy * w + ix) * 4
                k = strength * wgt * 0.6
                for c in range(3):
                    pix[i + c] = _clamp8(pix[i + c] * (1 - k) + colour[c] * k)
            if rnd.random() < 0.02:
                a += rnd.choice((-1, 1)) * 1.0


def surface_tile(kind, size=256, seed=7):
    rnd = random.Random(seed + len(kind))
    noises = [TileNoise(seed, 4, 4), TileNoise(seed + 1, 8, 8), TileNoise(seed + 2, 16, 16), TileNoise(seed + 3, 32, 32)]
    pix = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r, g, b = _surface_pixel(kind, x / size, y / size, rnd, noises, x, y, size, size)
            i = (y * size + x) * 4
            pix[i:i + 4] = bytes((_clamp8(r), _clamp8(g), _clamp8(b), 255))
    if kind == 'ice':
        _draw_cracks(pix, size, size, seed, (120, 170, 205), 6, 0.45)
        _draw_cracks(pix, size, size, seed + 9, (255, 255, 255), 5, 0.6)
    if kind == 'normal':
        _draw_cracks(pix, size, size, seed, (40, 44, 52), 2, 0.35)
    return pix


# Tiles along the road per surface: ice shows its cracks plainly, so its picture runs three
# times as long before it repeats (the game's road meshes use the same lengths).
TILE_REPEATS = {'normal': 1, 'sand': 1, 'ice': 3}


def road_tile(kind, width, length=None, seed=11):
    """Cross-section tile of a whole road: across = x (its width), along = y, tiles along y."""
    spec = SURFACES[kind]
    reps = TILE_REPEATS[kind]
    length = TILE_LEN * reps if length is None else length
    rnd = random.Random(seed * 7 + width)
    noises = [TileNoise(seed, 5, 4 * reps), TileNoise(seed + 1, 10, 8 * reps), TileNoise(seed + 2, 20, 16 * reps),
              TileNoise(seed + 3, 40, 32 * reps)]
    border, kerb, gap, line = 3, 16, 2, 4
    pix = bytearray(width * length * 4)
    for y in range(length):
        for x in range(width):
            d = min(x, width - 1 - x)                  # distance from the nearer edge
            u, v = x / width, y / length
            if d < border:
                c = (38, 42, 51)
            elif d < border + kerb:
                kA, kB = spec['kerb']
                blk = (y % KERB_PERIOD) < KERB_PERIOD // 2
                c = kA if blk else kB
                t = (d - border) / kerb                # 0 outside .. 1 inside
                lift = 1.0 + 0.10 * (t - 0.5) * 2      # lighter toward the road (raised lip)
                if (y % (KERB_PERIOD // 2)) in (0, 1):
                    lift *= 0.82                       # block joints
                c = tuple(ch * lift + (rnd.random() - 0.5) * 8 for ch in c)
            elif d < border + kerb + gap:
                c = tuple(ch * 0.7 for ch in _surface_pixel(kind, u, v, rnd, noises, x, y, width, length, reps))
            elif d < border + kerb + gap + line:
                lc = spec['line']
                c = tuple(ch - rnd.random() * 14 for ch in lc)
            else:
                c = _surface_pixel(kind, u, v, rnd, noises, x, y, width, length, reps)
                # soft darkening next to the kerbs gives the road some depth
                inner = d - (border + kerb + gap + line)
                if inner < 14:
                    c = tuple(ch * (0.9 + 0.1 * inner / 14) for ch in c)
                mid = abs(x - (width - 1) / 2)
                if kind == 'normal' and mid < 3.2 and 70 <= y < 170:
                    lc = spec['line']
                    a = 0.86 if mid < 2.4 else 0.4
                    c = tuple(cc * (1 - a) + (l - rnd.random() * 18) * a for cc, l in zip(c, lc))
                elif kind == 'ice' and mid < 3.2 and 70 <= y % TILE_LEN < 170:
                    c = tuple(cc * 0.55 + l * 0.45 for cc, l in zip(c, (120, 190, 240)))
                if kind == 'normal':
                    # rubber laid down on the two racing lines
                    for rx in (0.3, 0.7):
                        dd = abs(u - rx) * width
                        if dd < 16:
                            k = (1 - dd / 16) ** 2
                            c = tuple(cc * (1 - 0.08 * k) for cc in c)
                if kind == 'sand':
                    # two tyre ruts worn into the sand
                    for rx in (0.33, 0.67):
                        dd = abs(u - rx) * width
                        if dd < 9:
                            k = (1 - dd / 9) ** 1.5
                            c = tuple(cc * (1 - 0.13 * k) for cc in c)
            i = (y * width + x) * 4
            pix[i:i + 4] = bytes((_clamp8(c[0]), _clamp8(c[1]), _clamp8(c[2]), 255))
    if kind == 'ice':
        inner = 3 + 16 + 2 + 4 + 2
        _draw_soft_cracks(pix, width, length, seed + width, (130, 178, 210), 4 * reps, 0.45, inner, width - inner)
        _draw_soft_cracks(pix, width, length, seed + width + 3, (255, 255, 255), 3 * reps, 0.7, inner, width - inner)
    return pix


# ---------------------------------------------------------------------------------------------
# Road marks (SVG)
# ---------------------------------------------------------------------------------------------

def surface_spill(kind):
    """Where the road changes surface, sand drifts or frost creeps over the join, so asphalt
    does not cut to sand along a line and the kerb colours do not jump in one block. 3.6 x 1.8
    world units laid across the road, centred on the join: densest on the join, thinning out
    both ways along the road and toward the kerbs."""
    s = Svg(360, 180)
    rnd = random.Random(71 if kind == 'sand' else 73)
    hi, lo = ((236, 204, 140), (204, 160, 92)) if kind == 'sand' else ((246, 252, 255), (196, 226, 244))
    hex_ = lambda c: '#%02x%02x%02x' % c
    for _ in range(150):
        y = 90 + rnd.gauss(0, 26)
        x = rnd.uniform(14, 346)
        edge = min(x - 10, 350 - x) / 170.0  # thinner toward the kerbs
        along = max(0.0, 1.0 - abs(y - 90) / 80.0)
        op = (0.10 + 0.30 * along) * (0.55 + 0.45 * min(1.0, edge * 3))
        if op <= 0.02:
            continue
        rx, ry = rnd.uniform(6, 26), rnd.uniform(3, 9)
        col = hex_(hi if rnd.random() < 0.6 else lo)
        s.ellipse(x, y, rx, ry, fill=col, fill_opacity=round(op, 3))
    # grains (sand) or glints (frost) scattered a little farther
    for _ in range(90):
        x, y = rnd.uniform(12, 348), 90 + rnd.gauss(0, 38)
        if not 4 < y < 176:
            continue
        s.circle(x, y, rnd.uniform(0.8, 2.0), fill=hex_(lo if kind == 'sand' else (255, 255, 255)),
                 fill_opacity=0.5)
    return s


def kerb_strip(a, b):
    """One kerb period, 0.16 x 0.8 world units: block A then block B, raised lip on the road side."""
    s = Svg(16, 80)
    s.rect(0, 0, 16, 40, fill=a)
    s.rect(0, 40, 16, 40, fill=b)
    s.rect(11, 0, 5, 80, fill='#ffffff', fill_opacity=0.18)
    s.rect(0, 0, 3, 80, fill='#000000', fill_opacity=0.2)
    s.rect(0, 39, 16, 1.5, fill='#000000', fill_opacity=0.2)
    s.rect(0, 79, 16, 1, fill='#000000', fill_opacity=0.2)
    return s


def lane_dash():
    s = Svg(8, 100)
    s.rect(1, 0, 6, 100, rx=1.5, fill='#f2f2ee', fill_opacity=0.92)
    s.rect(1, 0, 2, 100, rx=1, fill='#ffffff', fill_opacity=0.5)
    return s


def edge_line():
    s = Svg(8, 40)
    s.rect(2, 0, 4, 40, fill='#f4f4f0')
    return s


def shoulder():
    """Soft outline that lifts the road off the ground: dark fading outward, 0.3 wide, stretch along y.
    The road side is at x = 0."""
    s = Svg(30, 32)
    g = s.linear([(0, '#000000', 0.45), (0.25, '#000000', 0.25), (1, '#000000', 0)], 0, 0, 100, 0)
    s.rect(0, 0, 30, 32, fill=g)
    return s


def start_line(width_px):
    """White start line across the road with a row of pole notches, 0.3 long."""
    s = Svg(width_px, 30)
    s.rect(0, 6, width_px, 18, fill='#f6f6f2')
    s.rect(0, 6, width_px, 4, fill='#ffffff', fill_opacity=0.6)
    s.rect(0, 21, width_px, 3, fill='#000000', fill_opacity=0.12)
    n = int(width_px / 20)
    for i in range(n):
        x = (width_px - n * 20) / 2 + i * 20 + 6
        s.rect(x, 10, 8, 10, fill='#d8352f' if i % 2 == 0 else '#262a33', fill_opacity=0.9)
    return s


def start_slot():
    """One grid slot, 1.2 wide x 1.8 long: an open bracket in front of the car and a slot number bar."""
    s = Svg(120, 180)
    white = '#f4f4f0'
    s.path('M8,8 L112,8 L112,22 L100,22 L100,20 L20,20 L20,22 L8,22 Z', fill=white, fill_opacity=0.95)
    s.rect(8, 8, 12, 60, fill=white, fill_opacity=0.95)
    s.rect(100, 8, 12, 60, fill=white, fill_opacity=0.95)
    s.rect(8, 8, 104, 3, fill='#ffffff', fill_opacity=0.6)
    # faded rubber where cars stood and launched
    s.ellipse(34, 120, 12, 38, fill='#000000', fill_opacity=0.10)
    s.ellipse(86, 120, 12, 38, fill='#000000', fill_opacity=0.10)
    return s


def finish_line(width_px):
    """Checkered finish band, 3 rows of 0.2 squares, with a thin white border."""
    rows, sq = 3, 20
    s = Svg(width_px, rows * sq + 8)
    s.rect(0, 0, width_px, rows * sq + 8, fill='#f7f7f3')
    cols = int(math.ceil(width_px / sq))
    off = (width_px - cols * sq) / 2
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2 == 0:
                s.rect(off + c * sq, 4 + r * sq, sq, sq, fill='#1d2027')
    s.rect(0, 0, width_px, 4, fill='#ffffff')
    s.rect(0, rows * sq + 4, width_px, 4, fill='#ffffff')
    s.rect(0, 0, width_px, rows * sq + 8, fill=s.linear([(0, '#ffffff', 0.12), (1, '#000000', 0.12)]))
    return s


def gantry(width_px, kind):
    """Top-down banner over the road on two pillars (drawn above the cars). kind: 'finish' or 'start'."""
    h = 70
    s = Svg(width_px, h + 20)
    # cast shadow on the road below (down-right)
    s.rect(18, 34, width_px - 20, 40, rx=6, fill='#000000', fill_opacity=0.22)
    for x in (0, width_px - 36):
        s.rect(x + 6, 36, 34, 34, rx=8, fill='#000000', fill_opacity=0.25)
    # pillars
    for x in (2, width_px - 38):
        s.rect(x, 22, 36, 36, rx=8, fill=s.linear([(0, '#f0f2f6', 1), (1, '#9aa3b2', 1)], 0, 0, 100, 100),
               stroke='#4a505c', stroke_width=2)
        s.circle(x + 18, 40, 8, fill='#5a6270')
    # banner
    y0 = 26
    s.rect(30, y0, width_px - 60, 28, rx=4, fill='#1d2027', stroke='#0c0e12', stroke_width=2)
    if kind == 'finish':
        sq = 14
        cols = int((width_px - 64) / sq)
        off = (width_px - cols * sq) / 2
        for r in range(2):
            for c in range(cols):
                if (r + c) % 2 == 0:
                    s.rect(off + c * sq, y0 + 0 + r * sq, sq, sq, fill='#f7f7f3')
    else:
        n = 5
        for i in range(n):
            cx = width_px / 2 + (i - (n - 1) / 2) * 34
            s.circle(cx, y0 + 14, 11, fill='#2d3039', stroke='#0c0e12', stroke_width=1.5)
            s.circle(cx, y0 + 14, 8, fill=s.radial([(0, '#ff8a80', 1), (0.6, '#e8262b', 1), (1, '#8e1218', 1)], 40, 35, 60))
            s.circle(cx - 2.5, y0 + 11, 2.2, fill='#ffffff', fill_opacity=0.8)
    s.rect(30, y0, width_px - 60, 6, rx=3, fill='#ffffff', fill_opacity=0.22)
    return s


def start_flag():
    """Roadside start flag: a pole with a waving chequered flag, seen from above-front. 0.8 x 0.8.
    The pole foot is at the image centre; the flag streams to the right."""
    s = Svg(80, 80)
    s.ellipse(46, 44, 30, 9, fill='#000000', fill_opacity=0.18)        # shadow of the flag on the ground
    s.circle(40, 40, 5, fill='#000000', fill_opacity=0.25)
    s.circle(40, 40, 3.6, fill='#d9dde3', stroke='#3a3f48', stroke_width=1.2)
    s.rect(38.5, 10, 3, 30, rx=1.5, fill='#eef0f3', stroke='#3a3f48', stroke_width=1)
    s.circle(40, 9, 3.2, fill='#ffd23f', stroke='#7a5d00', stroke_width=1)
    flag = 'M41,12 C50,8 58,16 72,11 L72,33 C58,38 50,30 41,34 Z'
    s.path(flag, fill='#ffffff', stroke='#15171c', stroke_width=1.6, stroke_linejoin='round')
    for r in range(2):
        for c in range(3):
            if (r + c) % 2 == 0:
                x, y = 41 + c * 10.3, 12.5 + r * 10.5 + (1.5 if c == 1 else 0)
                s.rect(x, y, 10.3, 10.5, fill='#15171c')
    s.path('M41,12 C50,8 58,16 72,11 L72,16 C58,21 50,13 41,17 Z', fill='#ffffff', fill_opacity=0.25)
    return s


def bridge_rail():
    """Guard rail of an upper road, 0.2 wide x 0.8 long, tiles along y. Road side at x = 20."""
    s = Svg(20, 80)
    s.rect(0, 0, 20, 80, fill='#000000', fill_opacity=0.18)       # drop shadow of the rail outward
    s.rect(4, 0, 14, 80, fill=s.linear([(0, '#7d8592', 1), (0.5, '#e3e7ee', 1), (1, '#b2b9c5', 1)], 0, 0, 100, 0))
    s.rect(4, 0, 2, 80, fill='#4b515c')
    for y in (10, 50):
        s.rect(2, y, 18, 10, rx=2, fill='#8d95a2', stroke='#4b515c', stroke_width=1)
    return s


def bridge_shadow():
    """Shadow the raised road throws on what lies under it, stretched over the deck and its rails.
    Soft on all four sides: the sides fade just past the rails and the ends fade out where the
    road comes down to the ground, so no hard box edge shows on the lower road or the grass."""
    s = Svg(64, 64)
    g = s.linear([(0, '#000000', 0), (0.22, '#000000', 1), (0.78, '#000000', 1), (1, '#000000', 0)], 0, 0, 100, 0)
    layers = 8
    for i in range(layers):
        inset = 2.0 + i * 2.6  # along the length, in canvas units of 64
        s.rect(0, inset, 64, 64 - inset * 2, fill=g, fill_opacity=0.065)
    return s


# ---------------------------------------------------------------------------------------------
# Posts, rope, checkpoint label
# ---------------------------------------------------------------------------------------------

def post(state):
    """Towing post seen from above on a 1.0 world canvas; the post itself is 0.5 across.
    state: active (ahead of the player) or passed."""
    s = Svg(120, 120, 100, 100)
    c = 50
    active = state == 'active'
    if active:
        # inviting glow on the ground around the post
        s.circle(c, c, 49, fill=s.radial([(0, '#ffd23f', 0.0), (0.5, '#ffd23f', 0.0), (0.62, '#ffd23f', 0.38),
                                          (1, '#ffd23f', 0)], 50, 50, 50))
        s.circle(c, c, 38, fill='none', stroke='#fff3b0', stroke_width=2.2, stroke_opacity=0.8)
    # soft ground shadow (concentric, so it does not care about the arc's rotation)
    for r, op in ((31, 0.10), (28.5, 0.15), (26.5, 0.2)):
        s.circle(c + 1.5, c + 2.5, r, fill='#000000', fill_opacity=op)
    # hazard collar: alternating segments round the base
    ca, cb = ('#ffc21a', '#23262d') if active else ('#b7bcc5', '#6a707b')
    s.circle(c, c, 25, fill=cb, stroke='#121418', stroke_width=2)
    for k in range(12):
        if k % 2:
            continue
        a0, a1 = math.radians(k * 30 + 8), math.radians((k + 1) * 30 + 8)
        pts = [(c + math.cos(a0) * 18, c + math.sin(a0) * 18), (c + math.cos(a0) * 24, c + math.sin(a0) * 24),
               (c + math.cos(a1) * 24, c + math.sin(a1) * 24), (c + math.cos(a1) * 18, c + math.sin(a1) * 18)]
        s.poly(pts, fill=ca)
    # bollard body with its cap
    if active:
        cap_hi, cap, cap_lo = '#ffe6a0', '#ff7a1a', '#c23d0a'
    else:
        cap_hi, cap, cap_lo = '#e3e6ea', '#9ca3ad', '#646b76'
    s.circle(c, c, 17, fill=s.radial([(0, cap_hi, 1), (0.5, cap, 1), (1, cap_lo, 1)], 36, 32, 72),
             stroke=shade(cap_lo, -0.5), stroke_width=2)
    s.circle(c, c, 11, fill='none', stroke='#ffffff', stroke_width=3.2, stroke_opacity=0.95 if active else 0.6)
    s.circle(c, c, 6.5, fill=s.radial([(0, '#ffffff', 1), (1, cap, 1)], 35, 35, 70), stroke=shade(cap_lo, -0.3),
             stroke_width=1.2)
    s.path('M39,44 A12,12 0 0 1 46,37', fill='none', stroke='#ffffff', stroke_opacity=0.75, stroke_width=3,
           stroke_linecap='round')
    if not active:
        s.circle(c, c, 25, fill='#000000', fill_opacity=0.12)
    return s


def post_held():
    """Highlight laid over the active post once the player's rope has been on it: a bright hook
    ring with clamps and a warm glow. Same 1.0 canvas as the post."""
    s = Svg(120, 120, 100, 100)
    c = 50
    s.circle(c, c, 50, fill=s.radial([(0, '#fff6c0', 0.0), (0.52, '#fff2a8', 0.0), (0.66, '#fff2a8', 0.6),
                                      (1, '#ffd23f', 0)], 50, 50, 50))
    s.circle(c, c, 31, fill='none', stroke='#ffffff', stroke_width=4.5)
    s.circle(c, c, 31, fill='none', stroke='#ffd23f', stroke_width=1.6)
    for k in range(4):
        a = math.radians(k * 90 + 45)
        x, y = c + math.cos(a) * 31, c + math.sin(a) * 31
        s.circle(x, y, 5, fill='#ffffff', stroke='#d19a00', stroke_width=1.4)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        s.line(c + math.cos(a) * 39, c + math.sin(a) * 39, c + math.cos(a) * 46, c + math.sin(a) * 46,
               stroke='#fff6c0', stroke_width=2.6, stroke_linecap='round', stroke_opacity=0.9)
    return s


def rope():
    """Rope, 0.64 x 0.2 at its own size; stretched along x to the post (pivot at the left middle).
    White so that the car's rope colour tints it."""
    s = Svg(64, 20)
    s.rect(0, 5, 64, 10, rx=0, fill=s.linear([(0, '#ffffff', 1), (0.35, '#f4f4f4', 1), (0.75, '#c9c9c9', 1),
                                              (1, '#8c8c8c', 1)], 0, 0, 0, 100))
    s.rect(0, 6.5, 64, 2, fill='#ffffff', fill_opacity=0.9)
    s.rect(0, 4.5, 64, 1, fill='#5a5a5a', fill_opacity=0.6)
    s.rect(0, 14.5, 64, 1, fill='#5a5a5a', fill_opacity=0.6)
    return s


def rope_shadow():
    s = Svg(64, 20)
    s.rect(0, 3, 64, 14, fill=s.linear([(0, '#ffffff', 0), (0.3, '#ffffff', 1), (0.7, '#ffffff', 1), (1, '#ffffff', 0)],
                                       0, 0, 0, 100))
    return s


def label_bg():
    """Checkpoint number plate painted on the road beside the post, 0.9 across, white (tinted)."""
    s = Svg(90, 90)
    s.circle(45, 45, 40, fill='#ffffff', fill_opacity=0.16)
    s.circle(45, 45, 40, fill='none', stroke='#ffffff', stroke_width=4, stroke_opacity=0.75)
    s.circle(45, 45, 33, fill='none', stroke='#ffffff', stroke_width=1.5, stroke_opacity=0.45)
    return s


# ---------------------------------------------------------------------------------------------
# Pickups (drawn with the road's direction up: image top = the piece's local +y)
# ---------------------------------------------------------------------------------------------

def pickup_shadow(s, cx, cy, rx, ry):
    for k, op in ((1.25, 0.08), (1.1, 0.12), (1.0, 0.16)):
        s.ellipse(cx + 4, cy + 6, rx * k, ry * k, fill='#000000', fill_opacity=op)


def speedup():
    """Boost pad: a glowing plate with double chevrons pointing along the road. 1.0 x 1.2."""
    s = Svg(100, 120)
    s.rect(4, 4, 92, 112, rx=18, fill='#000000', fill_opacity=0.25)
    s.rect(8, 6, 84, 106, rx=16, fill=s.linear([(0, '#2a6ff2', 1), (1, '#153a8c', 1)], 0, 0, 0, 100),
           stroke='#0d2455', stroke_width=3)
    s.rect(8, 6, 84, 106, rx=16, fill=s.radial([(0, '#7ff3ff', 0.55), (1, '#7ff3ff', 0)], 50, 45, 60))
    for i, y in enumerate((22, 58)):
        d = 'M20,%s L50,%s L80,%s L80,%s L50,%s L20,%s Z' % (f(y + 26), f(y), f(y + 26), f(y + 42), f(y + 16), f(y + 42))
        s.path(d, fill='#0d2455', fill_opacity=0.5, transform='translate(2 3)')
        s.path(d, fill=s.linear([(0, '#ffffff', 1), (1, '#8ff6ff', 1)], 0, 0, 0, 100), stroke='#38d6ff',
               stroke_width=2, stroke_linejoin='round')
    s.rect(14, 10, 72, 8, rx=4, fill='#ffffff', fill_opacity=0.25)
    return s


def star_pickup():
    """Spinning-coin style star, 0.8 across."""
    s = Svg(96, 96, 100, 100)
    pickup_shadow(s, 50, 54, 34, 30)
    outer = star_points(50, 50, 44, 20)
    s.poly(outer, fill='#b86e00', stroke='#6e3d00', stroke_width=4, stroke_linejoin='round')
    inner = star_points(50, 49, 38, 17)
    s.poly(inner, fill=s.linear([(0, '#fff3a6', 1), (0.45, '#ffd23f', 1), (1, '#f39a0c', 1)], 20, 0, 80, 100))
    # facets: each point split into a lit and a shaded half
    for k in range(5):
        a = math.radians(-90 + k * 72)
        tip = (50 + math.cos(a) * 38, 49 + math.sin(a) * 38)
        side = (50 + math.cos(a + math.radians(36)) * 17, 49 + math.sin(a + math.radians(36)) * 17)
        s.poly([(50, 49), tip, side], fill='#ffffff' if k in (0, 4) else '#b86e00',
               fill_opacity=0.28 if k in (0, 4) else 0.18)
    s.poly(star_points(50, 49, 13, 6), fill='#fff7c4', fill_opacity=0.9)
    s.path('M44.5,31 L47.5,21', stroke='#ffffff', stroke_width=3.2, stroke_linecap='round', stroke_opacity=0.85)
    return s


def levelup():
    """Level-up badge: a purple gem disc with a white double up-arrow and a gold rim. 1.0 across."""
    s = Svg(100, 100)
    pickup_shadow(s, 50, 52, 40, 38)
    s.circle(50, 50, 44, fill=s.linear([(0, '#ffe680', 1), (1, '#d98a00', 1)], 0, 0, 100, 100), stroke='#7a4800',
             stroke_width=3)
    s.circle(50, 50, 36, fill=s.radial([(0, '#d58cff', 1), (0.6, '#8b2fd6', 1), (1, '#51138c', 1)], 38, 32, 75),
             stroke='#3a0b66', stroke_width=2)
    for y in (22, 44):
        d = 'M30,%s L50,%s L70,%s L70,%s L50,%s L30,%s Z' % (f(y + 20), f(y), f(y + 20), f(y + 32), f(y + 12), f(y + 32))
        s.path(d, fill='#2a0750', fill_opacity=0.45, transform='translate(1.5 2.5)')
        s.path(d, fill='#ffffff', stroke='#f2ddff', stroke_width=1.2, stroke_linejoin='round')
    s.path('M24,38 A28,28 0 0 1 44,18', fill='none', stroke='#ffffff', stroke_opacity=0.45, stroke_width=4,
           stroke_linecap='round')
    return s


def levelup_effect():
    """Burst shown when the player's car takes a level-up (effectGo), 2.0 across."""
    s = Svg(200, 200)
    s.circle(100, 100, 96, fill=s.radial([(0, '#ffffff', 0.0), (0.55, '#e6b8ff', 0.0), (0.8, '#c77dff', 0.55),
                                          (1, '#c77dff', 0)], 50, 50, 50))
    s.circle(100, 100, 72, fill='none', stroke='#ffffff', stroke_width=5, stroke_opacity=0.9)
    for k in range(12):
        a = math.radians(k * 30)
        r0, r1 = 80, 96 if k % 2 == 0 else 90
        s.line(100 + math.cos(a) * r0, 100 + math.sin(a) * r0, 100 + math.cos(a) * r1, 100 + math.sin(a) * r1,
               stroke='#ffe45c', stroke_width=5, stroke_linecap='round')
    for k in range(6):
        a = math.radians(k * 60 + 15)
        s.poly(star_points(100 + math.cos(a) * 60, 100 + math.sin(a) * 60, 8, 3, 4), fill='#ffffff')
    return s


def finish_pickup():
    """Finish marker: a chequered disc with a flag, 1.0 across."""
    s = Svg(100, 100)
    pickup_shadow(s, 50, 52, 40, 38)
    s.circle(50, 50, 44, fill='#ffffff', stroke='#15171c', stroke_width=3)
    # chequer ring built from wedges
    for k in range(16):
        if k % 2:
            continue
        a0, a1 = math.radians(k * 22.5), math.radians((k + 1) * 22.5)
        pts = [(50 + math.cos(a0) * 30, 50 + math.sin(a0) * 30), (50 + math.cos(a0) * 42, 50 + math.sin(a0) * 42),
               (50 + math.cos(a1) * 42, 50 + math.sin(a1) * 42), (50 + math.cos(a1) * 30, 50 + math.sin(a1) * 30)]
        s.poly(pts, fill='#15171c')
    s.circle(50, 50, 29, fill=s.radial([(0, '#4ee37a', 1), (1, '#14893a', 1)], 40, 35, 70), stroke='#15171c',
             stroke_width=2)
    # flag on a pole
    s.rect(35, 28, 4, 44, rx=2, fill='#f2f2f2', stroke='#2a2d33', stroke_width=1)
    flag = 'M39,29 C48,25 54,33 66,29 L66,49 C54,53 48,45 39,49 Z'
    s.path(flag, fill='#ffffff', stroke='#15171c', stroke_width=1.8, stroke_linejoin='round')
    for r in range(2):
        for c in range(3):
            if (r + c) % 2 == 0:
                x, y = 39 + c * 9, 30 + r * 9.5
                s.rect(x, y + (1.5 if c == 1 else 0), 9, 9, fill='#15171c')
    s.path('M20,36 A32,32 0 0 1 36,20', fill='none', stroke='#ffffff', stroke_opacity=0.5, stroke_width=4,
           stroke_linecap='round')
    return s


# ---------------------------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------------------------

def trail():
    """Tyre mark ribbon texture: white (tinted by the car's trail colour); across the ribbon = y."""
    s = Svg(32, 32)
    s.rect(0, 0, 32, 32, fill=s.linear([(0, '#ffffff', 0), (0.18, '#ffffff', 0.85), (0.5, '#ffffff', 1),
                                        (0.82, '#ffffff', 0.85), (1, '#ffffff', 0)], 0, 0, 0, 100))
    for y in (9, 15, 21):
        s.rect(0, y, 32, 1.6, fill='#000000', fill_opacity=0.12)
    return s


def puff(s, blobs, col_hi, col_lo, opacity):
    for (x, y, r) in blobs:
        s.circle(x, y, r, fill=s.radial([(0, col_hi, opacity), (0.35, mix(col_hi, col_lo, 0.4), opacity * 0.8),
                                         (0.7, col_lo, opacity * 0.35), (1, col_lo, 0)], 45, 42, 55))


def smoke(kind):
    s = Svg(100, 100)
    rnd = random.Random({'normal': 1, 'sand': 2, 'ice': 3}[kind])
    if kind == 'normal':
        blobs = [(50, 52, 40), (34, 44, 24), (64, 40, 26), (58, 64, 24), (38, 64, 20)]
        puff(s, blobs, '#ffffff', '#c9ced6', 0.8)
    elif kind == 'sand':
        # low, wide, lumpy dust in warm ochre with grit
        blobs = [(50, 56, 38), (28, 54, 22), (72, 52, 24), (44, 36, 20), (64, 70, 20), (34, 72, 16)]
        puff(s, blobs, '#f0d49a', '#b98a4a', 0.85)
        for _ in range(26):
            x, y = rnd.uniform(18, 82), rnd.uniform(24, 84)
            s.circle(x, y, rnd.uniform(0.8, 2.0), fill='#8a5f2a', fill_opacity=0.6)
    else:
        # thin icy mist with glittering crystals
        blobs = [(50, 50, 40), (36, 42, 22), (64, 58, 24)]
        puff(s, blobs, '#ffffff', '#c6ecff', 0.7)
        for _ in range(7):
            x, y = rnd.uniform(22, 78), rnd.uniform(22, 78)
            r = rnd.uniform(3, 6)
            s.poly(star_points(x, y, r, r * 0.25, 4, 0), fill='#ffffff', fill_opacity=0.95)
    return s


def spark():
    s = Svg(64, 16)
    s.ellipse(32, 8, 31, 6, fill=s.linear([(0, '#ff7a1a', 0), (0.55, '#ffb23f', 0.8), (0.9, '#fff6c0', 1),
                                           (1, '#ffffff', 1)], 0, 0, 100, 0))
    s.ellipse(50, 8, 12, 2.5, fill='#ffffff', fill_opacity=0.95)
    return s


def star_particle():
    s = Svg(32, 32)
    s.circle(16, 16, 15, fill=s.radial([(0, '#fff6c0', 0.8), (1, '#ffd23f', 0)]))
    s.poly(star_points(16, 16, 15, 3.2, 4, -90), fill='#ffffff')
    s.poly(star_points(16, 16, 8, 2.2, 4, -45), fill='#fff1a0', fill_opacity=0.9)
    return s


# ---------------------------------------------------------------------------------------------
# Background and scenery
# ---------------------------------------------------------------------------------------------

def bkg():
    """Plain white card that the camera director tints with the theme colour."""
    s = Svg(16, 16)
    s.rect(0, 0, 16, 16, fill='#ffffff')
    return s


def ground_tile():
    """Seamless 4 x 4 world-unit ground detail, white/black at low opacity so any theme tint shows
    through: grass tufts, pebbles and soft patches. Drawn over the tinted background."""
    s = Svg(256, 256)
    rnd = random.Random(42)

    def wrap(x, y, fn):
        for dx in (-256, 0, 256):
            for dy in (-256, 0, 256):
                if -40 < x + dx < 296 and -40 < y + dy < 296:
                    fn(x + dx, y + dy)

    # The soft patches stay wholly inside the tile: where a patch crossed a tile edge, the
    # renderer's pixel of overlap or gap between neighbouring tiles drew a faint grid line.
    for _ in range(7):
        r = rnd.uniform(22, 40)
        x, y = rnd.uniform(r + 2, 254 - r), rnd.uniform(r + 2, 254 - r)
        light = rnd.random() < 0.5
        for k in (1.0, 0.8, 0.6):
            s.circle(x, y, r * k, fill='#ffffff' if light else '#000000', fill_opacity=0.018)
    for _ in range(22):
        x, y = rnd.uniform(0, 256), rnd.uniform(0, 256)

        def tuft(X, Y):
            for k in (-1, 0, 1):
                s.path('M%s,%s Q%s,%s %s,%s' % (f(X + k * 2.5), f(Y), f(X + k * 4), f(Y - 6), f(X + k * 6), f(Y - 9)),
                       fill='none', stroke='#000000', stroke_opacity=0.14, stroke_width=1.8, stroke_linecap='round')
        wrap(x, y, tuft)
    for _ in range(26):
        x, y, r = rnd.uniform(0, 256), rnd.uniform(0, 256), rnd.uniform(1.2, 2.6)
        wrap(x, y, lambda X, Y, r=r: (s.circle(X + 0.6, Y + 0.8, r, fill='#000000', fill_opacity=0.14),
                                      s.circle(X, Y, r, fill='#ffffff', fill_opacity=0.22)))
    return s


def tree():
    """Round tree canopy from above with its shadow, 1.6 across."""
    s = Svg(160, 160)
    s.circle(92, 96, 60, fill='#000000', fill_opacity=0.2)
    blobs = [(80, 80, 52), (56, 66, 28), (102, 60, 30), (108, 98, 28), (62, 104, 28), (80, 52, 26)]
    for (x, y, r) in blobs:
        s.circle(x, y, r, fill='#2f8a3e', stroke='#1c5a27', stroke_width=2.5)
    for (x, y, r) in blobs:
        s.circle(x - r * 0.18, y - r * 0.2, r * 0.72, fill='#49b056')
    for (x, y, r) in blobs[1:]:
        s.circle(x - r * 0.35, y - r * 0.38, r * 0.3, fill='#7fd67a', fill_opacity=0.8)
    return s


def bush():
    s = Svg(80, 80)
    s.ellipse(44, 48, 32, 26, fill='#000000', fill_opacity=0.2)
    for (x, y, r) in ((40, 40, 24), (24, 44, 14), (56, 44, 15), (40, 26, 13)):
        s.circle(x, y, r, fill='#3f9e45', stroke='#226b2b', stroke_width=2)
        s.circle(x - r * 0.25, y - r * 0.25, r * 0.55, fill='#66c061')
    for (x, y) in ((30, 34), (50, 30), (44, 50)):
        s.circle(x, y, 3, fill='#ff6b8a')
        s.circle(x - 0.8, y - 0.8, 1.1, fill='#ffffff', fill_opacity=0.8)
    return s


def rock():
    s = Svg(80, 64)
    s.ellipse(44, 40, 32, 20, fill='#000000', fill_opacity=0.22)
    pts = [(12, 38), (18, 18), (38, 8), (60, 12), (70, 30), (62, 48), (36, 52), (18, 50)]
    s.path(rounded_poly(pts, 6), fill='#9aa1ad', stroke='#505661', stroke_width=2.5)
    s.path(rounded_poly([(20, 22), (38, 12), (58, 16), (48, 30), (28, 34)], 5), fill='#c9ced7')
    s.line(40, 34, 58, 44, stroke='#6d7480', stroke_width=2, stroke_linecap='round')
    return s


def pine_snow():
    """Snow-laden pine from above (for cold themes), 1.6 across: tiers of needles with snow lying
    on the lit (top-left) side of each tier."""
    s = Svg(160, 160)
    rnd = random.Random(5)
    s.circle(90, 94, 58, fill='#000000', fill_opacity=0.2)
    tiers = ((64, '#1d5e46', 0), (48, '#24745a', 9), (33, '#2d8a68', 3), (19, '#37a07a', 12))
    for i, (r, col, rot) in enumerate(tiers):
        pts = [(x + rnd.uniform(-1.5, 1.5), y + rnd.uniform(-1.5, 1.5)) for x, y in star_points(80, 80, r, r * 0.8, 14, rot)]
        s.path(rounded_poly(pts, 2.5), fill=col, stroke='#123d2e', stroke_width=2)
        r_in = tiers[i + 1][0] if i + 1 < len(tiers) else 0
        for k in range(7):
            a = math.radians(rnd.uniform(170, 320))
            rr = r_in + (r - r_in) * rnd.uniform(0.35, 0.75)
            x, y = 80 + math.cos(a) * rr, 80 + math.sin(a) * rr
            w = (r - r_in) * rnd.uniform(0.35, 0.5)
            s.ellipse(x, y, w, w * 0.6, fill='#ffffff', fill_opacity=0.92,
                      transform='rotate(%s %s %s)' % (f(math.degrees(a) + 90), f(x), f(y)))
    s.circle(78, 78, 9, fill='#ffffff')
    s.circle(82, 82, 5, fill='#d9ecf7')
    return s


def cactus():
    """Round barrel cactus with two arms from above (for desert themes), 1.0 across."""
    s = Svg(100, 100)
    s.ellipse(56, 58, 40, 34, fill='#000000', fill_opacity=0.2)
    for (x, y, r) in ((26, 38, 13), (74, 66, 12)):
        s.circle(x, y, r, fill='#3f9a4a', stroke='#23612b', stroke_width=2)
        s.circle(x - 3, y - 3, r * 0.55, fill='#5cbf5f')
    s.circle(50, 50, 28, fill=s.radial([(0, '#7bd36d', 1), (0.7, '#3f9a4a', 1), (1, '#2b7334', 1)], 38, 36, 70),
             stroke='#1f5a26', stroke_width=2.5)
    for k in range(10):
        a = math.radians(k * 36)
        s.line(50 + math.cos(a) * 8, 50 + math.sin(a) * 8, 50 + math.cos(a) * 26, 50 + math.sin(a) * 26,
               stroke='#2b7334', stroke_width=1.6, stroke_opacity=0.8)
        s.circle(50 + math.cos(a + 0.3) * 19, 50 + math.sin(a + 0.3) * 19, 1.2, fill='#fff6d8')
    s.circle(50, 50, 6, fill='#ff6fa0', stroke='#b13866', stroke_width=1.2)
    s.circle(48.5, 48.5, 2, fill='#ffd1e0')
    return s


def cone():
    """Traffic cone from above, 0.4 across."""
    s = Svg(48, 48)
    s.rect(8, 10, 34, 34, rx=5, fill='#000000', fill_opacity=0.22)
    s.rect(5, 5, 34, 34, rx=5, fill='#2a2d33')
    s.circle(22, 22, 14, fill='#ff7a1a', stroke='#a8420a', stroke_width=1.5)
    s.circle(22, 22, 9, fill='none', stroke='#ffffff', stroke_width=3)
    s.circle(22, 22, 4.5, fill='#ffa04d')
    s.circle(20, 20, 1.8, fill='#ffffff', fill_opacity=0.8)
    return s


def tyre_stack():
    """Tyre barrier from above, 0.6 across: three tyres bolted together, sidewalls painted red
    and white so the cluster reads as trackside furniture (a lone black ring reads as a hole)."""
    s = Svg(64, 64)
    tyres = ((21, 23, '#f4f4f0'), (43, 23, '#e23a34'), (32, 43, '#f4f4f0'))
    for (x, y, _) in tyres:
        s.circle(x + 3, y + 4, 14, fill='#000000', fill_opacity=0.24)
    for (x, y, paint) in tyres:
        s.circle(x, y, 13, fill='#30343c', stroke='#121418', stroke_width=1.6)
        for k in range(12):  # tread blocks round the rim
            a = math.radians(k * 30 + 8)
            s.line(x + math.cos(a) * 10.6, y + math.sin(a) * 10.6, x + math.cos(a) * 12.6, y + math.sin(a) * 12.6,
                   stroke='#1a1d22', stroke_width=1.4)
        s.circle(x, y, 8.4, fill='none', stroke=paint, stroke_width=3.4)
        s.circle(x, y, 5.6, fill='#16181c', stroke='#4d535e', stroke_width=1)
        s.path('M%s,%s A11,11 0 0 1 %s,%s' % (f(x - 10), f(y - 3), f(x - 3), f(y - 10)), fill='none',
               stroke='#ffffff', stroke_opacity=0.32, stroke_width=2, stroke_linecap='round')
    s.rect(29, 20, 6, 6, rx=1.5, fill='#9aa1ad', stroke='#4b515c', stroke_width=0.8)  # the strap's bolt
    return s


# ---------------------------------------------------------------------------------------------
# UI (kept small; the screens come later)
# ---------------------------------------------------------------------------------------------

def button_round():
    s = Svg(160, 160)
    s.circle(80, 88, 70, fill='#000000', fill_opacity=0.25)
    s.circle(80, 84, 70, fill='#c9580c')                     # lip
    s.circle(80, 78, 70, fill=s.linear([(0, '#ffd36b', 1), (0.5, '#ffa21f', 1), (1, '#f06e0f', 1)]),
             stroke='#8a3a06', stroke_width=3)
    s.path('M30,62 A54,54 0 0 1 120,40', fill='none', stroke='#ffffff', stroke_opacity=0.55, stroke_width=9,
           stroke_linecap='round')
    return s


def panel():
    """Nine-slice panel 96 x 96, corner radius 24: slice 32 px on every side."""
    s = Svg(96, 96)
    s.rect(2, 6, 92, 88, rx=24, fill='#000000', fill_opacity=0.25)
    s.rect(2, 2, 92, 88, rx=24, fill=s.linear([(0, '#ffffff', 1), (1, '#e6ecf5', 1)]), stroke='#2b3445',
           stroke_width=4)
    s.rect(10, 8, 76, 10, rx=5, fill='#ffffff', fill_opacity=0.7)
    return s


def star_icon():
    s = Svg(64, 64)
    s.poly(star_points(32, 34, 30, 13), fill='#b86e00', stroke='#6e3d00', stroke_width=3, stroke_linejoin='round')
    s.poly(star_points(32, 33, 25, 11), fill=s.linear([(0, '#fff3a6', 1), (0.5, '#ffd23f', 1), (1, '#f39a0c', 1)]))
    s.path('M29.5,22 L31,15', stroke='#ffffff', stroke_width=2.6, stroke_linecap='round', stroke_opacity=0.85)
    return s


# ---------------------------------------------------------------------------------------------

def generate(out):
    # road textures
    for kind in ('normal', 'sand', 'ice'):
        pix = surface_tile(kind)
        write_png(out('road/%s_tile.png' % ('asphalt' if kind == 'normal' else kind)), 256, 256, pix)
        for name, width in (('', 340), ('_narrow', 240)):
            pix = road_tile(kind, width)
            write_png(out('road/road_%s%s.png' % (kind, name), ), width, TILE_LEN * TILE_REPEATS[kind], pix)
    surface_spill('sand').save(out('road/spill_sand.svg'))
    surface_spill('ice').save(out('road/spill_ice.svg'))
    kerb_strip('#e23a34', '#f6f6f2').save(out('road/kerb_red.svg'))
    kerb_strip('#e87a26', '#fcf0d6').save(out('road/kerb_sand.svg'))
    kerb_strip('#2c84e8', '#fafdff').save(out('road/kerb_ice.svg'))
    lane_dash().save(out('road/lane_dash.svg'))
    edge_line().save(out('road/edge_line.svg'))
    shoulder().save(out('road/shoulder.svg'))
    start_line(340).save(out('road/start_line.svg'))
    start_line(240).save(out('road/start_line_narrow.svg'))
    start_slot().save(out('road/start_slot.svg'))
    finish_line(340).save(out('road/finish_line.svg'))
    finish_line(240).save(out('road/finish_line_narrow.svg'))
    gantry(420, 'finish').save(out('road/finish_gantry.svg'))
    gantry(420, 'start').save(out('road/start_gantry.svg'))
    gantry(320, 'finish').save(out('road/finish_gantry_narrow.svg'))
    gantry(320, 'start').save(out('road/start_gantry_narrow.svg'))
    start_flag().save(out('road/start_flag.svg'))
    bridge_rail().save(out('road/bridge_rail.svg'))
    bridge_shadow().save(out('road/bridge_shadow.svg'))
    # posts
    post('active').save(out('posts/post_active.svg'))
    post('passed').save(out('posts/post_passed.svg'))
    post_held().save(out('posts/post_held.svg'))
    rope().save(out('posts/rope.svg'))
    rope_shadow().save(out('posts/rope_shadow.svg'))
    label_bg().save(out('posts/label_bg.svg'))
    # pickups
    speedup().save(out('pickups/speedup.svg'))
    star_pickup().save(out('pickups/star.svg'))
    levelup().save(out('pickups/levelup.svg'))
    levelup_effect().save(out('pickups/levelup_effect.svg'))
    finish_pickup().save(out('pickups/finish.svg'))
    # effects
    trail().save(out('effects/trail.svg'))
    for kind in ('normal', 'sand', 'ice'):
        smoke(kind).save(out('effects/smoke_%s.svg' % kind))
    spark().save(out('effects/spark.svg'))
    star_particle().save(out('effects/star_particle.svg'))
    # background and scenery
    bkg().save(out('background/bkg.svg'))
    ground_tile().save(out('background/ground_tile.svg'))
    tree().save(out('decor/tree.svg'))
    bush().save(out('decor/bush.svg'))
    rock().save(out('decor/rock.svg'))
    cone().save(out('decor/cone.svg'))
    pine_snow().save(out('decor/pine_snow.svg'))
    cactus().save(out('decor/cactus.svg'))
    tyre_stack().save(out('decor/tyre_stack.svg'))
    # ui
    button_round().save(out('ui/button_round.svg'))
    panel().save(out('ui/panel.svg'))
    star_icon().save(out('ui/star_icon.svg'))
