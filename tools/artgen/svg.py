"""Small helpers for writing SVG that the game's SVG rasteriser (nanosvg) draws correctly.

Rules kept here so that no drawing function has to remember them:
- colours are always #rrggbb; transparency goes through fill-opacity / stroke-opacity / opacity;
- gradient coordinates are written in percent (object bounding box units);
- no <text>, <use>, patterns, clip paths or filters.
"""

import math


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def hex_to_rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(r, g, b):
    return '#%02x%02x%02x' % (int(round(clamp(r, 0, 255))), int(round(clamp(g, 0, 255))), int(round(clamp(b, 0, 255))))


def shade(c, f):
    """f > 0 mixes toward white, f < 0 toward black."""
    r, g, b = hex_to_rgb(c)
    if f >= 0:
        return rgb_to_hex(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f)
    f = -f
    return rgb_to_hex(r * (1 - f), g * (1 - f), b * (1 - f))


def mix(a, b, t):
    ra, ga, ba = hex_to_rgb(a)
    rb, gb, bb = hex_to_rgb(b)
    return rgb_to_hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def f(v):
    """Compact number formatting."""
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return s if s not in ('-0', '') else '0'


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return ' '.join(out)


class Svg:
    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = (vw if vw is not None else w), (vh if vh is not None else h)
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix='g'):
        self._ids += 1
        return '%s%d' % (prefix, self._ids)

    # ---- paint servers -------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """stops: list of (offset 0..1, colour, opacity). Coordinates in percent."""
        gid = self.uid('lg')
        s = ''.join('<stop offset="%s%%" stop-color="%s" stop-opacity="%s"/>' % (f(o * 100), c, f(a)) for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return 'url(#%s)' % gid

    def radial(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        gid = self.uid('rg')
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        s = ''.join('<stop offset="%s%%" stop-color="%s" stop-opacity="%s"/>' % (f(o * 100), c, f(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%" fx="%s%%" fy="%s%%">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), f(fx), f(fy), s))
        return 'url(#%s)' % gid

    # ---- shapes --------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, rx=0, **kw):
        self.add('<rect %s/>' % attrs(x=float(x), y=float(y), width=float(w), height=float(h),
                                      rx=float(rx) if rx else None, ry=float(rx) if rx else None, **kw))

    def circle(self, cx, cy, r, **kw):
        self.add('<circle %s/>' % attrs(cx=float(cx), cy=float(cy), r=float(r), **kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add('<ellipse %s/>' % attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw))

    def path(self, d, **kw):
        self.add('<path %s/>' % attrs(d=d, **kw))

    def poly(self, pts, **kw):
        self.add('<polygon %s/>' % attrs(points=' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), **kw))

    def line(self, x1, y1, x2, y2, **kw):
        self.add('<line %s/>' % attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw))

    def polyline(self, pts, **kw):
        self.add('<polyline %s/>' % attrs(points=' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill='none', **kw))

    def group(self, transform=None, opacity=None):
        self.add('<g %s>' % attrs(transform=transform, opacity=opacity))

    def end(self):
        self.add('</g>')

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                % (f(self.w), f(self.h), f(self.vw), f(self.vh))
                + ('<defs>%s</defs>\n' % '\n'.join(self.defs) if self.defs else '')
                + '\n'.join(self.body) + '\n</svg>\n')

    def save(self, path):
        with open(path, 'w') as fh:
            fh.write(self.text())


# ---- path builders -----------------------------------------------------------

def smooth_closed(pts, tension=1.0):
    """Closed Catmull-Rom spline through pts as a cubic Bezier path."""
    n = len(pts)
    d = 'M%s,%s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += ' C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + ' Z'


def sym_outline(profile, cx=50.0, scale=1.0, inset=0.0):
    """profile: right-side (y, half width) points from front to rear (first and last may have
    half width 0). Returns the closed symmetric point loop (right side down, left side up)."""
    right = [(cx + max(0.0, hw * scale - inset), y) for y, hw in profile]
    left = [(cx - max(0.0, hw * scale - inset), y) for y, hw in reversed(profile)]
    # drop duplicated centre points
    loop = right + [p for p in left if abs(p[0] - cx) > 1e-6 or (p not in right)]
    out = []
    for p in loop:
        if not out or abs(out[-1][0] - p[0]) > 1e-6 or abs(out[-1][1] - p[1]) > 1e-6:
            out.append(p)
    if len(out) > 1 and abs(out[0][0] - out[-1][0]) < 1e-6 and abs(out[0][1] - out[-1][1]) < 1e-6:
        out.pop()
    return out


def poly_path(pts):
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts) + ' Z'


def rounded_poly(pts, r):
    """Closed polygon with its corners rounded by radius r (quadratic corners)."""
    n = len(pts)
    d = ''
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d += ('M' if i == 0 else ' L') + '%s,%s Q%s,%s %s,%s' % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1]))
    return d + ' Z'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
