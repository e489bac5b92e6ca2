#!/usr/bin/python3
"""Cuts a font down to the characters the game can show, for the browser build's download.

  font_subset.py FONT OUT TEXT_FILE...

Keeps every character found in the text files (the translations, tables and interface
templates) and whole script blocks a player's name or a number may use (Latin, Greek,
Cyrillic, punctuation, CJK punctuation, kana, full-width forms). Ideographs and Hangul are
kept only where a text uses them: they are nearly all of a CJK font's size. A .ttc collection
gives its first face. Run with Debian's Python (python3-fonttools).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

BLOCKS = [
    (0x0020, 0x024F),  # Basic Latin, Latin-1, Latin Extended-A/B
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x052F),  # Cyrillic
    (0x1E00, 0x1EFF),  # Latin Extended Additional (Vietnamese, Indonesian names)
    (0x2000, 0x206F),  # General Punctuation
    (0x20A0, 0x20CF),  # currency signs
    (0x2100, 0x21FF),  # letter-like symbols, arrows
    (0x2460, 0x24FF),  # enclosed numbers
    (0x25A0, 0x26FF),  # shapes, stars, symbols
    (0x3000, 0x30FF),  # CJK punctuation, hiragana, katakana
    (0xFF00, 0xFFEF),  # full-width forms
]


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    src, out, texts = argv[0], argv[1], argv[2:]
    wanted = set()
    for first, last in BLOCKS:
        wanted.update(range(first, last + 1))
    for path in texts:
        try:
            with open(path, encoding="utf-8") as f:
                wanted.update(ord(c) for c in f.read() if ord(c) >= 0x20)
        except (OSError, UnicodeDecodeError) as e:
            sys.stderr.write(f"font_subset: {path}: {e}\n")
            return 1
    font = TTCollection(src).fonts[0] if src.lower().endswith(".ttc") else TTFont(src)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.hinting = True
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: nothing to cut, nothing drawn
    sub = subset.Subsetter(options)
    cmap = font.getBestCmap()
    sub.populate(unicodes=[u for u in wanted if u in cmap])
    sub.subset(font)
    font.save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
