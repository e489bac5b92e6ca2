"""Letterforms as SVG paths, read from the outlines of the fonts the game installs.

nanosvg draws no <text>, so titles that are art (the logos, the digits on the cups) are built
from the glyph outlines of the display font (Play Bold) and of the CJK text font (WenQuanYi
Micro Hei). Both fonts are free (Apache 2.0 / OFL and Apache 2.0 / GPL) and come from the
Debian packages cmake/setup.sh installs.
"""

import math

from fontTools.ttLib import TTFont, TTCollection
from fontTools.pens.svgPathPen import SVGPathPen

DISPLAY_FONT = '/usr/share/fonts/truetype/play/Play-Bold.ttf'
CJK_FONT = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'

_fonts = {}


def _font(path):
    if path not in _fonts:
        font = TTCollection(path)[0] if path.endswith('.ttc') else TTFont(path)
        _fonts[path] = (font, font.getGlyphSet(), font.getBestCmap(), font['head'].unitsPerEm)
    return _fonts[path]


def glyph_run(text, font_path=DISPLAY_FONT, tracking=0.0):
    """[(path d in font units, y up; x offset in em)] and the run's advance in em."""
    font, gs, cmap, upem = _font(font_path)
    out = []
    x = 0.0
    for i, ch in enumerate(text):
        name = cmap.get(ord(ch))
        if name is None:
            raise ValueError('font %s has no glyph for %r' % (font_path, ch))
        g = gs[name]
        pen = SVGPathPen(gs)
        g.draw(pen)
        d = pen.getCommands()
        if d:
            out.append((d, x))
        x += g.width / upem + (tracking if i < len(text) - 1 else 0.0)
    return out, x, upem


def cap_height(font_path=DISPLAY_FONT):
    font, gs, cmap, upem = _font(font_path)
    os2 = font['OS/2']
    ch = getattr(os2, 'sCapHeight', 0) or int(upem * 0.7)
    return ch / upem


def text(s, txt, x, baseline, size, font_path=DISPLAY_FONT, anchor='middle', tracking=0.0, skew=0.0, **paint):
    """Draws txt with its baseline at `baseline`, `size` px per em. `paint` are SVG paint
    attributes (fill, stroke, stroke_width in px...). Returns the run's width in px."""
    run, adv, upem = glyph_run(txt, font_path, tracking)
    k = size / upem
    width = adv * size
    x0 = x - (width / 2 if anchor == 'middle' else width if anchor == 'end' else 0)
    # a slant moves the tops sideways: centre the slanted run, not its baseline
    x0 += math.tan(math.radians(skew)) * cap_height(font_path) * size / 2
    if 'stroke_width' in paint:
        paint = dict(paint)
        paint['stroke_width'] = paint['stroke_width'] / k   # the group scales strokes too
    tr = 'translate(%.2f,%.2f)' % (x0, baseline)
    if skew:
        tr += ' skewX(%.2f)' % skew
    tr += ' scale(%.5f,%.5f)' % (k, -k)
    s.add('<g transform="%s">' % tr)
    for d, off in run:
        s.path(d, transform='translate(%.1f,0)' % (off * upem), **paint)
    s.add('</g>')
    return width


def fit_size(txt, max_width, font_path=DISPLAY_FONT, tracking=0.0):
    """The em size at which txt is max_width px wide."""
    run, adv, upem = glyph_run(txt, font_path, tracking)
    return max_width / adv
