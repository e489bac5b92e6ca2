"""Top-down cars.

Every car is drawn on a 100 x 200 canvas (0.8 x 1.6 world units) with its nose toward the top
("up" layout, light from the top-left as the player sees a car driving up the screen), then the
whole drawing is turned by 180 degrees so that the file's nose points DOWN: the car template's
root is rotated by heading + 90 and the body art faces the root's local -y axis.
"""

from svg import Svg, shade, mix, smooth_closed, sym_outline, rounded_poly, poly_path, star_points, f

W, H = 100, 200
PX_W, PX_H = 96, 192      # intrinsic raster size (120 px per world unit)

TYRE = '#1b1e24'
GLASS_HI = '#5d7fa3'
GLASS_LO = '#1c2736'
CHROME = '#dfe4ea'
HEAD = '#fff6d2'
TAIL = '#ff3b4a'


# ---- shared parts -----------------------------------------------------------------------------

def wheel(s, cx, cy, w, h, rim=None):
    s.rect(cx - w / 2, cy - h / 2, w, h, rx=w * 0.38, fill=TYRE)
    # tread blocks catch the light on their left side
    n = max(3, int(h / 6))
    for i in range(n):
        y = cy - h / 2 + 3 + i * (h - 6) / (n - 1) - 1
        s.rect(cx - w / 2 + 1.5, y, w - 3, 2, rx=1, fill='#3b414d')
    if rim:
        s.rect(cx - w * 0.18, cy - h * 0.3, w * 0.36, h * 0.6, rx=w * 0.15, fill=rim)


def wheels(s, yf, yr, xoff, w=13, h=27, wr=None, hr=None, rim=None):
    for y, ww, hh in ((yf, w, h), (yr, wr or w, hr or h)):
        wheel(s, 50 - xoff, y, ww, hh, rim)
        wheel(s, 50 + xoff, y, ww, hh, rim)


def paint_body(s, d, col, stroke=None, sw=2.2):
    """Body panel with a left-lit horizontal gradient, a top-left sheen and a dark outline."""
    g = s.linear([(0, shade(col, 0.30), 1), (0.30, shade(col, 0.08), 1), (0.70, col, 1), (1, shade(col, -0.28), 1)],
                 0, 0, 100, 0)
    s.path(d, fill=g, stroke=stroke or shade(col, -0.6), stroke_width=sw, stroke_linejoin='round')
    sheen = s.linear([(0, '#ffffff', 0.22), (0.45, '#ffffff', 0.0), (0.75, '#000000', 0.0), (1, '#000000', 0.16)],
                     0, 0, 60, 100)
    s.path(d, fill=sheen)


def rim_light(s, pts, side='left', opacity=0.45, width=1.6):
    """A thin bright line just inside the lit edge of an outline loop."""
    sel = [p for p in pts if (p[0] < 50 if side == 'left' else p[0] > 50)]
    if len(sel) >= 2:
        sel.sort(key=lambda p: p[1])
        s.polyline(sel, stroke='#ffffff', stroke_opacity=opacity, stroke_width=width, stroke_linecap='round',
                   stroke_linejoin='round')


def glass(s, pts, r=3, tint=None, glint=True):
    hi, lo = (GLASS_HI, GLASS_LO) if tint is None else tint
    g = s.linear([(0, hi, 1), (0.55, mix(hi, lo, 0.6), 1), (1, lo, 1)], 0, 0, 100, 100)
    s.path(rounded_poly(pts, r), fill=g, stroke='#11161f', stroke_width=1.2, stroke_linejoin='round')
    if glint and len(pts) == 4:
        # a diagonal reflection from the front edge to the back edge
        (ax, ay), (bx, by), (cx_, cy_), (dx, dy) = pts
        t1, t2 = 0.30, 0.14
        p = (ax + (bx - ax) * t1, ay + (by - ay) * t1 + 2.2)
        q = (dx + (cx_ - dx) * t2, dy + (cy_ - dy) * t2 - 2.2)
        s.line(p[0], p[1], q[0], q[1], stroke='#ffffff', stroke_opacity=0.35, stroke_width=3.2, stroke_linecap='round')
        p2 = (ax + (bx - ax) * (t1 + 0.16), ay + (by - ay) * (t1 + 0.16) + 2.2)
        q2 = (dx + (cx_ - dx) * (t2 + 0.16), dy + (cy_ - dy) * (t2 + 0.16) - 2.2)
        s.line(p2[0], p2[1], q2[0], q2[1], stroke='#ffffff', stroke_opacity=0.18, stroke_width=1.6, stroke_linecap='round')


def cabin(s, col, y_ws, y_roof0, y_roof1, y_rear, hw_ws, hw_roof, hw_rear, roof_col=None, side=True, rear=True):
    """Windshield, side glass, roof panel and rear window of a closed car."""
    # side glass strips first, the roof overlaps their inner edge
    if side:
        for sg in (-1, 1):
            x0 = 50 + sg * (hw_roof - 1)
            x1 = 50 + sg * (hw_roof + 4.5)
            pts = [(x0, y_roof0 - 2), (x1, y_roof0 + 3), (x1, y_roof1 - 3), (x0, y_roof1 + 1)]
            if sg < 0:
                pts = [pts[1], pts[0], pts[3], pts[2]]
            glass(s, pts, r=1.5, glint=False)
    glass(s, [(50 - hw_ws, y_ws), (50 + hw_ws, y_ws), (50 + hw_roof, y_roof0), (50 - hw_roof, y_roof0)], r=3)
    if rear:
        glass(s, [(50 - hw_roof, y_roof1), (50 + hw_roof, y_roof1), (50 + hw_rear, y_rear), (50 - hw_rear, y_rear)], r=3)
    rc = roof_col or shade(col, 0.1)
    g = s.linear([(0, shade(rc, 0.28), 1), (0.5, rc, 1), (1, shade(rc, -0.22), 1)], 0, 0, 100, 60)
    s.rect(50 - hw_roof, y_roof0 - 0.5, hw_roof * 2, y_roof1 - y_roof0 + 1, rx=5, fill=g, stroke=shade(rc, -0.55),
           stroke_width=1.4)
    s.rect(50 - hw_roof + 3, y_roof0 + 3, 3, y_roof1 - y_roof0 - 6, rx=1.5, fill='#ffffff', fill_opacity=0.28)


def mirrors(s, y, hw, col):
    for sg in (-1, 1):
        x = 50 + sg * hw
        s.rect(x - 4 if sg > 0 else x - 3, y, 7, 5, rx=2.2, fill=col, stroke=shade(col, -0.6), stroke_width=1.1)


def headlights(s, y, hw, w=11, h=5, shape='rect', col=HEAD):
    for sg in (-1, 1):
        cx = 50 + sg * hw
        if shape == 'round':
            s.circle(cx, y, w / 2, fill=col, stroke='#6b6247', stroke_width=1.2)
            s.circle(cx - w * 0.12, y - w * 0.12, w * 0.18, fill='#ffffff')
        else:
            s.rect(cx - w / 2, y - h / 2, w, h, rx=min(w, h) * 0.45, fill=col, stroke='#6b6247', stroke_width=1.1)
            s.rect(cx - w / 2 + 1.5, y - h / 2 + 1, w * 0.35, h * 0.4, rx=0.8, fill='#ffffff', fill_opacity=0.9)


def taillights(s, y, hw, w=12, h=4.5, col=TAIL):
    for sg in (-1, 1):
        cx = 50 + sg * hw
        s.rect(cx - w / 2, y - h / 2, w, h, rx=min(w, h) * 0.45, fill=col, stroke='#7a121b', stroke_width=1.1)
        s.rect(cx - w / 2 + 1.5, y - h / 2 + 0.8, w * 0.4, h * 0.35, rx=0.6, fill='#ffb0b6', fill_opacity=0.9)


def body_outline(profile, sharp=False, r=4):
    pts = sym_outline(profile)
    return (rounded_poly(pts, r) if sharp else smooth_closed(pts)), pts


def body(s, profile, col, sharp=False, r=4, stroke=None):
    d, pts = body_outline(profile, sharp, r)
    paint_body(s, d, col, stroke)
    rim_light(s, sym_outline(profile, inset=3.0))
    return pts


# ---- the cars -----------------------------------------------------------------------------------

def car_ae86(s):
    col, dark = '#f3f3ef', '#202329'
    wheels(s, 44, 150, 39, rim='#a7adb6')
    prof = [(6, 0), (6.5, 24), (9, 37), (16, 42), (40, 43), (120, 42.5), (172, 43), (186, 40), (192, 30), (193, 0)]
    body(s, prof, col)
    # black lower body: bumpers and the signature dark sills
    s.path('M14,14 Q50,4 86,14 L86,20 Q50,12 14,20 Z', fill=dark, fill_opacity=0.92)
    s.path('M16,182 Q50,194 84,182 L84,188 Q50,198 16,188 Z', fill=dark, fill_opacity=0.92)
    for sg in (-1, 1):
        x = 50 + sg * 41
        s.rect(x - 2, 62, 4, 78, rx=2, fill=dark)
    # pop-up lamp lids
    for sg in (-1, 1):
        s.rect(50 + sg * 27 - 8, 22, 16, 9, rx=2, fill=shade(col, -0.04), stroke='#8d9096', stroke_width=1.1)
    s.rect(44, 24, 12, 3, rx=1.5, fill=dark)  # grille slot
    # bonnet crease lines
    s.line(38, 34, 36, 60, stroke='#b9bcc2', stroke_width=1.2)
    s.line(62, 34, 64, 60, stroke='#b9bcc2', stroke_width=1.2)
    mirrors(s, 66, 38, col)
    cabin(s, col, 62, 82, 122, 166, 33, 29, 33)
    # black rear hatch lip spoiler
    s.rect(18, 168, 64, 7, rx=3, fill=dark)
    taillights(s, 184, 28, w=16, h=5)


def car_bubble(s):
    col = '#45cfa0'
    wheels(s, 54, 146, 35, w=12, h=22, rim='#f2f2f2')
    prof = [(18, 0), (19, 20), (24, 33), (36, 41), (70, 44), (120, 44), (156, 41), (172, 32), (180, 18), (181, 0)]
    pts = body(s, prof, col)
    # white bumpers hugging both ends
    s.path('M26,30 Q50,14 74,30 L72,34 Q50,22 28,34 Z', fill='#ffffff', fill_opacity=0.9)
    s.path('M26,168 Q50,184 74,168 L72,164 Q50,176 28,164 Z', fill='#ffffff', fill_opacity=0.9)
    headlights(s, 37, 24, w=13, shape='round')
    mirrors(s, 62, 37, col)
    cabin(s, col, 58, 76, 140, 158, 31, 30, 28, roof_col='#fbfbf7')
    # big round sunroof
    s.circle(50, 108, 15, fill=s.radial([(0, GLASS_HI, 1), (1, GLASS_LO, 1)], 35, 35, 70), stroke='#11161f',
             stroke_width=1.2)
    s.path('M41,103 A10,10 0 0 1 50,97', fill='none', stroke='#ffffff', stroke_opacity=0.55, stroke_width=2.6,
           stroke_linecap='round')
    # polka dots on the bonnet
    for (x, y, r) in ((40, 48, 3.2), (58, 44, 2.4), (52, 54, 1.8)):
        s.circle(x, y, r, fill='#ffffff', fill_opacity=0.75)
    taillights(s, 166, 22, w=9, h=5)


def car_taxi(s):
    col = '#ffc52a'
    wheels(s, 46, 152, 39)
    prof = [(6, 0), (6, 28), (8, 38), (14, 43), (184, 43), (190, 39), (193, 28), (193, 0)]
    body(s, prof, col, sharp=True, r=9)
    s.rect(12, 8, 76, 6, rx=3, fill='#2a2c31')      # front bumper
    s.rect(12, 186, 76, 5, rx=2.5, fill='#2a2c31')  # rear bumper
    headlights(s, 17, 29, w=13, h=5)
    s.rect(42, 12, 16, 5, rx=1.5, fill='#3a3d44')
    mirrors(s, 64, 38, col)
    cabin(s, col, 60, 78, 134, 150, 32, 29, 31)
    # checker bands along both flanks
    for sg in (-1, 1):
        x0 = 50 + sg * 40.5 - 2.5
        for i in range(12):
            for j in range(2):
                if (i + j) % 2 == 0:
                    s.rect(x0 + j * 2.5 - 0.5 * sg, 70 + i * 5.5, 2.5, 5.5, fill='#1f2126')
    # roof sign
    s.rect(36, 99, 28, 12, rx=3, fill='#ffffff', stroke='#555a63', stroke_width=1.2)
    s.rect(38, 103, 24, 4, rx=1.5, fill='#ff7a1a')
    # boot lid seam
    s.line(20, 160, 80, 160, stroke=shade(col, -0.35), stroke_width=1.2)
    taillights(s, 186, 30, w=12, h=4)


def car_rally(s):
    col = '#1f62d8'
    wheels(s, 46, 150, 40, w=14, h=28, rim='#ffd23f')
    prof = [(7, 0), (8, 30), (12, 39), (28, 46), (64, 46), (74, 42), (126, 42), (136, 46), (170, 46), (184, 42),
            (191, 32), (192, 0)]
    body(s, prof, col)
    # white and yellow livery sweeping over the bonnet
    s.path('M12,58 L40,16 L52,16 L24,60 Z', fill='#ffffff', fill_opacity=0.95)
    s.path('M26,60 L54,16 L60,16 L32,60 Z', fill='#ffd23f')
    s.path('M52,178 L84,140 L88,146 L60,180 Z', fill='#ffffff', fill_opacity=0.95)
    # light pod bar with four spots
    s.rect(20, 9, 60, 8, rx=3, fill='#22252b')
    for x in (27, 41, 59, 73):
        s.circle(x, 13, 4.6, fill=HEAD, stroke='#5d5540', stroke_width=1)
        s.circle(x - 1.3, 11.7, 1.4, fill='#ffffff')
    mirrors(s, 66, 38, col)
    cabin(s, col, 62, 80, 128, 158, 33, 29, 31)
    # roof scoop and number roundel
    s.rect(44, 82, 12, 8, rx=2.5, fill='#1a1d22')
    s.circle(50, 108, 11, fill='#ffffff', stroke='#10131a', stroke_width=1.3)
    # a bold 8 reads the same either way up (shop pictures show the car nose-down)
    s.circle(50, 104, 3.6, fill='none', stroke='#10131a', stroke_width=2.6)
    s.circle(50, 112, 4.2, fill='none', stroke='#10131a', stroke_width=2.6)
    # big rear wing
    s.rect(10, 168, 80, 9, rx=2.5, fill='#171a20', stroke='#000000', stroke_width=1)
    s.rect(12, 169.5, 76, 2.4, rx=1, fill='#ffffff', fill_opacity=0.25)
    taillights(s, 185, 28, w=12, h=4)


def car_pickup(s):
    col = '#ff7a1c'
    wheels(s, 44, 152, 40, w=15, h=29)
    prof = [(6, 0), (6, 30), (9, 40), (16, 44), (186, 44), (191, 40), (194, 30), (194, 0)]
    body(s, prof, col, sharp=True, r=8)
    s.rect(10, 6, 80, 7, rx=3, fill='#30333a')  # push bumper
    headlights(s, 17, 30, w=13, h=6)
    s.rect(38, 14, 24, 6, rx=2, fill='#2e3138')
    for x in (41, 46, 51, 56):
        s.rect(x, 15, 3, 4, fill='#5a5f69')
    mirrors(s, 58, 40, col)
    cabin(s, col, 56, 72, 106, 112, 33, 31, 31)
    # amber roof lamps
    for x in (40, 50, 60):
        s.rect(x - 3.5, 75, 7, 4, rx=1.5, fill='#ffb020', stroke='#7a4a00', stroke_width=0.8)
    # open bed with ribs
    s.rect(16, 118, 68, 66, rx=4, fill='#3b2f2a', stroke=shade(col, -0.6), stroke_width=1.6)
    for x in (26, 38, 50, 62, 74):
        s.rect(x - 1.5, 121, 3, 60, rx=1.5, fill='#55463e')
    s.rect(16, 118, 68, 4, rx=2, fill='#000000', fill_opacity=0.35)
    # cargo: a tarp-covered crate
    s.rect(28, 128, 26, 22, rx=3, fill='#c8a36a', stroke='#7a5d33', stroke_width=1.2)
    s.line(28, 139, 54, 139, stroke='#7a5d33', stroke_width=1.2)
    s.rect(18, 186, 64, 4, rx=2, fill='#30333a')
    taillights(s, 188, 36, w=8, h=4)


def car_muscle(s):
    col = '#e0343a'
    wheels(s, 48, 154, 40, w=14, h=28, wr=16, hr=30, rim='#c9ced6')
    prof = [(5, 0), (5.5, 30), (9, 40), (26, 43), (96, 42), (140, 45.5), (180, 45), (190, 40), (194, 28), (194, 0)]
    body(s, prof, col)
    s.rect(12, 4.5, 76, 5, rx=2.5, fill=CHROME, stroke='#8a9098', stroke_width=1)
    s.rect(14, 190, 72, 4, rx=2, fill=CHROME, stroke='#8a9098', stroke_width=1)
    headlights(s, 14, 31, w=10, shape='round')
    # twin stripes (broken by the glass)
    for x in (38, 54):
        s.rect(x, 6, 8, 82, fill='#ffffff', fill_opacity=0.95)
        s.rect(x, 146, 8, 44, fill='#ffffff', fill_opacity=0.95)
    # bonnet scoop
    s.rect(40, 36, 20, 24, rx=5, fill=shade(col, -0.2), stroke='#3a0d10', stroke_width=1.2)
    s.rect(43, 39, 14, 5, rx=2, fill='#17191d')
    mirrors(s, 92, 39, col)
    cabin(s, col, 88, 104, 134, 146, 30, 27, 29)
    for x in (38, 54):
        s.rect(x, 104.5, 8, 29, fill='#ffffff', fill_opacity=0.95)
    # ducktail
    s.path('M16,172 Q50,166 84,172 L84,178 Q50,172 16,178 Z', fill=shade(col, -0.25))
    taillights(s, 185, 30, w=20, h=4)


def car_roadster(s):
    col = '#16b1ad'
    wheels(s, 46, 150, 38, rim='#e8e8e8')
    prof = [(6, 0), (7, 22), (11, 35), (24, 42), (50, 42), (84, 37), (116, 37), (146, 43), (176, 41), (189, 32),
            (193, 16), (193.5, 0)]
    body(s, prof, col)
    # bonnet bulge
    s.path('M42,14 Q50,10 58,14 L60,66 L40,66 Z', fill='#ffffff', fill_opacity=0.14)
    headlights(s, 22, 28, w=11, shape='round')
    s.path('M36,9 Q50,5 64,9 L62,13 Q50,9 38,13 Z', fill='#1a1d22')
    mirrors(s, 76, 35, col)
    # low wrap-around windscreen
    s.path('M22,82 Q50,70 78,82 L77,87 Q50,76 23,87 Z', fill=s.linear([(0, GLASS_HI, 1), (1, GLASS_LO, 1)]),
           stroke='#11161f', stroke_width=1.1)
    # open cockpit
    s.path(rounded_poly([(22, 88), (78, 88), (80, 134), (20, 134)], 9), fill='#2a2420', stroke='#0f0d0b', stroke_width=1.4)
    for sg, helmet in ((-1, True), (1, False)):
        cx = 50 + sg * 14
        s.rect(cx - 10, 106, 20, 24, rx=6, fill='#d39a5c', stroke='#6b4521', stroke_width=1.2)
        s.rect(cx - 7, 109, 14, 6, rx=2, fill='#e9b57c')
        if helmet:
            s.circle(cx, 110, 8.5, fill='#ffffff', stroke='#444b55', stroke_width=1.2)
            s.path('M%s,103.5 Q%s,101 %s,103.5' % (f(cx - 6), f(cx), f(cx + 6)), fill='none', stroke='#1f2a3a',
                   stroke_width=3.5, stroke_linecap='round')
            s.circle(cx - 2.5, 107.5, 2, fill='#ffffff')
    s.circle(36, 96, 5.5, fill='none', stroke='#15171a', stroke_width=2.2)  # steering wheel
    # roll hoops
    for sg in (-1, 1):
        s.path('M%s,136 Q%s,130 %s,136' % (f(50 + sg * 24), f(50 + sg * 14), f(50 + sg * 4)), fill='none',
               stroke=CHROME, stroke_width=3, stroke_linecap='round')
    s.path('M30,150 Q50,144 70,150', fill='none', stroke=shade(col, -0.35), stroke_width=1.2)
    taillights(s, 186, 24, w=10, h=4.5)


def car_van(s):
    col = '#8a5cf0'
    wheels(s, 38, 160, 40, w=14, h=26)
    prof = [(5, 0), (5, 26), (7, 38), (12, 44), (188, 44), (193, 40), (195, 28), (195, 0)]
    body(s, prof, col, sharp=True, r=10)
    s.rect(12, 4.5, 76, 5, rx=2.5, fill='#2f3239')
    headlights(s, 13, 31, w=12, h=5)
    mirrors(s, 26, 42, col)
    glass(s, [(14, 20), (86, 20), (84, 38), (16, 38)], r=4)
    # long roof with solar panels and a rack
    g = s.linear([(0, shade(col, 0.35), 1), (0.5, shade(col, 0.12), 1), (1, shade(col, -0.15), 1)], 0, 0, 100, 40)
    s.rect(12, 40, 76, 144, rx=8, fill=g, stroke=shade(col, -0.55), stroke_width=1.4)
    for r in range(3):
        for c in range(2):
            x, y = 20 + c * 31, 52 + r * 27
            s.rect(x, y, 29, 24, rx=2, fill='#22305a', stroke='#aab3c9', stroke_width=1)
            s.line(x + 14.5, y, x + 14.5, y + 24, stroke='#4a5f99', stroke_width=0.8)
            s.line(x, y + 12, x + 29, y + 12, stroke='#4a5f99', stroke_width=0.8)
            s.line(x + 3, y + 20, x + 10, y + 4, stroke='#ffffff', stroke_opacity=0.25, stroke_width=2)
    # flower decal on the back of the roof
    for (cx, cy, r) in ((34, 152, 7), (62, 164, 5), (50, 144, 4)):
        for k in range(6):
            import math
            a = math.radians(k * 60)
            s.circle(cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9, r * 0.55, fill='#ffffff', fill_opacity=0.9)
        s.circle(cx, cy, r * 0.5, fill='#ffcf33')
    s.rect(14, 188, 72, 5, rx=2.5, fill='#2f3239')
    taillights(s, 184, 37, w=6, h=9)


def car_buggy(s):
    col = '#8bd62e'
    # exposed fat wheels
    wheels(s, 44, 150, 36, w=18, h=32, wr=20, hr=36, rim='#f3c221')
    # suspension arms
    for y in (44, 150):
        for sg in (-1, 1):
            s.line(50 + sg * 12, y - 6, 50 + sg * 28, y, stroke='#5a606b', stroke_width=3, stroke_linecap='round')
            s.line(50 + sg * 12, y + 6, 50 + sg * 28, y, stroke='#5a606b', stroke_width=3, stroke_linecap='round')
    # nose tub
    prof = [(10, 0), (10, 14), (14, 20), (40, 22), (70, 26), (104, 30), (150, 28), (172, 24), (184, 18), (186, 0)]
    body(s, prof, col)
    s.rect(24, 6, 52, 6, rx=3, fill='#2a2e35')   # bull bar
    for x in (34, 66):
        s.rect(x - 2, 6, 4, 16, rx=2, fill='#2a2e35')
    headlights(s, 22, 10, w=9, shape='round')
    # seat and driver
    s.rect(38, 92, 24, 30, rx=7, fill='#2b2f36', stroke='#101216', stroke_width=1.2)
    s.circle(50, 100, 9, fill='#ff6a21', stroke='#4a1b05', stroke_width=1.2)
    s.path('M43.5,93.5 Q50,90.5 56.5,93.5', fill='none', stroke='#1e2633', stroke_width=3.8, stroke_linecap='round')
    s.circle(46.5, 97, 2, fill='#ffffff', fill_opacity=0.85)
    # roll cage tubes
    cage = '#3a3f48'
    s.path(rounded_poly([(26, 76), (74, 76), (76, 140), (24, 140)], 8), fill='none', stroke=cage, stroke_width=5,
           stroke_linejoin='round')
    s.line(28, 80, 72, 136, stroke=cage, stroke_width=4, stroke_linecap='round')
    s.path(rounded_poly([(26, 76), (74, 76), (76, 140), (24, 140)], 8), fill='none', stroke='#ffffff',
           stroke_opacity=0.25, stroke_width=1.5)
    # engine and exhausts
    s.rect(34, 146, 32, 26, rx=5, fill='#4a4f59', stroke='#1b1e23', stroke_width=1.2)
    for y in (151, 157, 163):
        s.rect(38, y, 24, 3, rx=1.5, fill='#6d7480')
    for x in (40, 60):
        s.circle(x, 181, 4.2, fill=CHROME, stroke='#5e646d', stroke_width=1.2)
        s.circle(x, 181, 2, fill='#23262b')


def car_patrol(s):
    col = '#1c2130'
    wheels(s, 46, 152, 39, rim='#9aa2ad')
    prof = [(6, 0), (6.5, 28), (9, 38), (16, 43), (182, 43), (189, 39), (193, 28), (193.5, 0)]
    body(s, prof, col)
    # push bar
    s.rect(22, 2, 56, 6, rx=2.5, fill='#0b0d12', stroke='#5a6170', stroke_width=1)
    for x in (30, 42, 58, 70):
        s.rect(x - 1.5, 2, 3, 10, fill='#0b0d12')
    headlights(s, 15, 30, w=13, h=5)
    # white doors along both flanks
    for sg in (-1, 1):
        x = 50 + sg * 40
        s.path(rounded_poly([(x - 4, 66), (x + 4, 66), (x + 4, 136), (x - 4, 136)], 3), fill='#f4f6fa',
               stroke='#8d95a3', stroke_width=1)
    mirrors(s, 64, 38, col)
    cabin(s, col, 60, 78, 132, 152, 32, 29, 31, roof_col='#f4f6fa')
    # light bar: red left, blue right, with glow
    s.circle(36, 98, 13, fill=s.radial([(0, '#ff3040', 0.55), (1, '#ff3040', 0)]))
    s.circle(64, 98, 13, fill=s.radial([(0, '#2f7bff', 0.55), (1, '#2f7bff', 0)]))
    s.rect(26, 93, 48, 10, rx=4, fill='#20242e', stroke='#000000', stroke_width=1)
    s.rect(28, 95, 20, 6, rx=2.5, fill='#ff3a48')
    s.rect(52, 95, 20, 6, rx=2.5, fill='#3a86ff')
    s.rect(29, 95.6, 8, 2, rx=1, fill='#ffffff', fill_opacity=0.7)
    s.rect(53, 95.6, 8, 2, rx=1, fill='#ffffff', fill_opacity=0.7)
    # star badge on the boot
    s.poly(star_points(50, 170, 7, 3), fill='#ffd23f', stroke='#7a5d00', stroke_width=1)
    taillights(s, 186, 29, w=13, h=4)


def car_wedge(s):
    col = '#ff2d86'
    wheels(s, 50, 152, 40, w=14, h=26, wr=17, hr=30, rim='#222222')
    prof = [(4, 0), (5, 10), (14, 26), (34, 43), (70, 46), (150, 47), (176, 47), (190, 43), (194, 30), (194, 0)]
    body(s, prof, col, sharp=True, r=5)
    # black side intakes
    for sg in (-1, 1):
        s.poly([(50 + sg * 30, 120), (50 + sg * 44, 110), (50 + sg * 44, 142), (50 + sg * 34, 140)], fill='#15161b')
    # slit headlights
    for sg in (-1, 1):
        s.poly([(50 + sg * 10, 12), (50 + sg * 20, 22), (50 + sg * 17, 25), (50 + sg * 8, 16)], fill=HEAD,
               stroke='#6b6247', stroke_width=0.9)
    s.line(50, 14, 50, 62, stroke=shade(col, -0.3), stroke_width=1.3)
    # teardrop canopy
    canopy = 'M50,62 C66,62 72,84 72,104 C72,122 64,136 50,136 C36,136 28,122 28,104 C28,84 34,62 50,62 Z'
    s.path(canopy, fill=s.linear([(0, '#6b89b0', 1), (0.5, '#26344a', 1), (1, '#0f1620', 1)], 0, 0, 100, 100),
           stroke='#07090d', stroke_width=1.4)
    s.path('M40,78 Q44,68 52,67', fill='none', stroke='#ffffff', stroke_opacity=0.5, stroke_width=3, stroke_linecap='round')
    # engine cover louvres
    for i in range(5):
        y = 142 + i * 5
        s.rect(34, y, 32, 2.6, rx=1.3, fill='#15161b')
    # huge rear wing on two struts
    for x in (36, 64):
        s.rect(x - 2, 168, 4, 14, fill='#15161b')
    s.rect(8, 178, 84, 10, rx=2.5, fill='#15161b', stroke='#000000', stroke_width=1)
    s.rect(10, 179.5, 80, 2.5, rx=1, fill='#ffffff', fill_opacity=0.22)
    s.rect(8, 172, 5, 20, rx=1.5, fill=col, stroke='#5a0a2c', stroke_width=1)
    s.rect(87, 172, 5, 20, rx=1.5, fill=col, stroke='#5a0a2c', stroke_width=1)
    taillights(s, 192, 24, w=22, h=3)


def car_formula(s):
    col = '#e8262b'
    # exposed wheels (rear ones bigger)
    wheels(s, 40, 152, 37, w=15, h=26, wr=19, hr=32)
    # suspension
    for y, dx in ((40, 12), (152, 16)):
        for sg in (-1, 1):
            s.line(50 + sg * dx * 0.5, y - 6, 50 + sg * 30, y, stroke='#2b2f36', stroke_width=2.2, stroke_linecap='round')
            s.line(50 + sg * dx * 0.5, y + 6, 50 + sg * 30, y, stroke='#2b2f36', stroke_width=2.2, stroke_linecap='round')
    # front wing
    s.rect(8, 8, 84, 9, rx=2.5, fill='#f5f5f5', stroke='#50545c', stroke_width=1)
    s.rect(8, 6, 5, 14, rx=1.5, fill=col, stroke='#5d0b0e', stroke_width=1)
    s.rect(87, 6, 5, 14, rx=1.5, fill=col, stroke='#5d0b0e', stroke_width=1)
    # body: needle nose, cockpit, side pods, tapering engine cover
    prof = [(10, 0), (12, 5), (30, 7), (60, 10), (80, 15), (92, 28), (110, 30), (136, 28), (150, 18), (172, 11),
            (182, 8), (184, 0)]
    body(s, prof, col)
    s.rect(47, 14, 6, 60, rx=3, fill='#ffffff', fill_opacity=0.95)   # nose stripe
    for sg in (-1, 1):
        s.path('M%s,96 L%s,96 L%s,104 Z' % (f(50 + sg * 18), f(50 + sg * 27), f(50 + sg * 18)), fill='#15161b')
    # cockpit and helmet
    s.path(rounded_poly([(41, 80), (59, 80), (61, 118), (39, 118)], 7), fill='#17191e', stroke='#000000', stroke_width=1)
    s.circle(50, 98, 8, fill='#ffd32a', stroke='#5d4b00', stroke_width=1.2)
    s.path('M44.5,93 Q50,90 55.5,93', fill='none', stroke='#1a2130', stroke_width=3.4, stroke_linecap='round')
    s.circle(47, 96.5, 1.8, fill='#ffffff', fill_opacity=0.9)
    s.path('M42,124 L58,124 L55,170 L45,170 Z', fill='#ffffff', fill_opacity=0.92)  # engine cover stripe
    # rear wing
    s.rect(14, 176, 72, 12, rx=2.5, fill='#f5f5f5', stroke='#50545c', stroke_width=1)
    s.rect(14, 180, 72, 3, fill=col)
    s.rect(12, 172, 5, 20, rx=1.5, fill='#15161b')
    s.rect(83, 172, 5, 20, rx=1.5, fill='#15161b')
    s.rect(47, 190, 6, 4, rx=1, fill=TAIL)


# Car code -> (draw function, body colour for previews, profile for the shadow silhouette)
CARS = [
    ('AE86', car_ae86),
    ('BUBBLE', car_bubble),
    ('TAXI', car_taxi),
    ('RALLY', car_rally),
    ('PICKUP', car_pickup),
    ('MUSCLE', car_muscle),
    ('ROADSTER', car_roadster),
    ('VAN', car_van),
    ('BUGGY', car_buggy),
    ('PATROL', car_patrol),
    ('WEDGE', car_wedge),
    ('FORMULA', car_formula),
]

# Footprint of each car for its shadow (y from, y to, half width), in the up layout.
FOOTPRINT = {
    'AE86': (6, 193, 44), 'BUBBLE': (18, 181, 44), 'TAXI': (6, 193, 45), 'RALLY': (7, 192, 47),
    'PICKUP': (6, 194, 46), 'MUSCLE': (5, 194, 46), 'ROADSTER': (6, 193, 45), 'VAN': (5, 195, 46),
    'BUGGY': (6, 186, 46), 'PATROL': (2, 193, 45), 'WEDGE': (4, 194, 48), 'FORMULA': (6, 192, 47),
}


def make_car(code, fn):
    s = Svg(PX_W, PX_H, W, H)
    s.group('rotate(180 50 100)')
    fn(s)
    s.end()
    return s


def make_shadow(code):
    """Soft contact shadow: stacked rounded rectangles of falling opacity (no blur filter)."""
    if code in SHAPED_SHADOW:
        return make_shaped_shadow(code)
    y0, y1, hw = FOOTPRINT[code]
    s = Svg(PX_W + 24, PX_H + 24, W + 24, H + 24)  # 12 units of bleed around the car
    for i, (grow, op) in enumerate(((10, 0.10), (7, 0.12), (4, 0.16), (1.5, 0.22))):
        s.rect(12 + 50 - hw - grow, 12 + y0 - grow, (hw + grow) * 2, (y1 - y0) + grow * 2, rx=16 + grow,
               fill='#000000', fill_opacity=op)
    return s


# Open-wheel cars cast the shadow of their parts, not of a box: the body's profile, the wings
# and each wheel (rects as x, y, w, h in the up layout; the profile as for body()).
SHAPED_SHADOW = {
    'FORMULA': {
        'profile': [(10, 0), (12, 5), (30, 7), (60, 10), (80, 15), (92, 28), (110, 30), (136, 28), (150, 18),
                    (172, 11), (182, 8), (184, 0)],
        'rects': [(8, 7, 84, 11), (14, 175, 72, 14),
                  (50 - 37 - 7.5, 40 - 13, 15, 26), (50 + 37 - 7.5, 40 - 13, 15, 26),
                  (50 - 37 - 9.5, 152 - 16, 19, 32), (50 + 37 - 9.5, 152 - 16, 19, 32)],
    },
    'BUGGY': {
        'profile': [(10, 0), (10, 14), (14, 20), (40, 22), (70, 26), (104, 30), (150, 28), (172, 24), (184, 18),
                    (186, 0)],
        'rects': [(24, 5, 52, 8),
                  (50 - 36 - 9, 44 - 16, 18, 32), (50 + 36 - 9, 44 - 16, 18, 32),
                  (50 - 36 - 10, 150 - 18, 20, 36), (50 + 36 - 10, 150 - 18, 20, 36)],
    },
}


def make_shaped_shadow(code):
    """The shadow of an open-wheel car: each part grown in soft layers, in the car's own
    orientation (the car sprites are drawn turned half a turn)."""
    shape = SHAPED_SHADOW[code]
    s = Svg(PX_W + 24, PX_H + 24, W + 24, H + 24)
    s.group('translate(12 12) rotate(180 50 100)')
    for grow, op in ((6, 0.10), (4, 0.12), (2.5, 0.16), (1, 0.22)):
        prof = shape['profile']
        grown = [(prof[0][0] - grow, 0)] + [(y, hw + grow) for y, hw in prof] + [(prof[-1][0] + grow, 0)]
        s.path(smooth_closed(sym_outline(grown)), fill='#000000', fill_opacity=op)
        for (x, y, w, h) in shape['rects']:
            s.rect(x - grow, y - grow, w + grow * 2, h + grow * 2, rx=2 + grow, fill='#000000', fill_opacity=op)
    s.end()
    return s


def make_generic_shadow():
    s = make_shadow('AE86')
    return s


def make_crack():
    """Broken glass and scratches, light so they read on the darkened crashed body."""
    import math
    import random
    rnd = random.Random(86)
    s = Svg(PX_W, PX_H, W, H)
    s.group('rotate(180 50 100)')
    # dents: dark soft blotches
    for (x, y, r) in ((30, 30, 12), (70, 160, 10), (78, 60, 8)):
        s.circle(x, y, r, fill='#000000', fill_opacity=0.25)
        s.circle(x - 2, y - 2, r * 0.6, fill='#000000', fill_opacity=0.2)
    # spider web on the windshield
    cx, cy = 44, 76
    rays = []
    for i in range(9):
        a = math.radians(i * 40 + rnd.uniform(-12, 12))
        L = rnd.uniform(18, 34)
        pts = [(cx, cy)]
        for k in range(1, 4):
            t = L * k / 3
            pts.append((cx + math.cos(a) * t + rnd.uniform(-2, 2), cy + math.sin(a) * t + rnd.uniform(-2, 2)))
        rays.append(pts)
        s.polyline(pts, stroke='#ffffff', stroke_opacity=0.9, stroke_width=1.6, stroke_linecap='round',
                   stroke_linejoin='round')
    for ring in (1, 2):
        pts = [ray[ring] for ray in rays]
        s.path('M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts) + ' Z', fill='none', stroke='#ffffff',
               stroke_opacity=0.7, stroke_width=1.1)
    s.circle(cx, cy, 3, fill='#ffffff', fill_opacity=0.95)
    # scratches along the flanks
    for (x0, y0, x1, y1) in ((14, 110, 26, 150), (18, 118, 28, 146), (86, 40, 80, 90), (84, 120, 88, 170),
                             (60, 170, 76, 182)):
        s.line(x0, y0, x1, y1, stroke='#ffffff', stroke_opacity=0.75, stroke_width=1.4, stroke_linecap='round')
        s.line(x0 + 1.5, y0, x1 + 1.5, y1, stroke='#000000', stroke_opacity=0.35, stroke_width=1, stroke_linecap='round')
    # a loose spark of smoke over the bonnet
    s.circle(50, 24, 10, fill='#3a3a3a', fill_opacity=0.35)
    s.circle(58, 18, 7, fill='#3a3a3a', fill_opacity=0.3)
    s.end()
    return s


def make_marker():
    """Player marker: a glowing ground ring with a chevron ahead of the nose, drawn under the car.
    Canvas 1.6 x 2.4 world units centred on the car; the chevron points down like the car's nose."""
    s = Svg(192, 288, 160, 240)
    glow = s.radial([(0, '#ffe45c', 0.0), (0.62, '#ffe45c', 0.0), (0.78, '#ffe45c', 0.35), (1, '#ffe45c', 0)],
                    50, 50, 50)
    s.ellipse(80, 120, 74, 102, fill=glow)
    s.ellipse(80, 120, 58, 88, fill='none', stroke='#fff27a', stroke_width=5, stroke_opacity=0.95)
    s.ellipse(80, 120, 58, 88, fill='none', stroke='#ffffff', stroke_width=1.6, stroke_opacity=0.9)
    s.path('M58,214 L80,234 L102,214 L102,205 L80,224 L58,205 Z', fill='#fff27a', stroke='#8a6d00', stroke_width=2,
           stroke_linejoin='round')
    return s
