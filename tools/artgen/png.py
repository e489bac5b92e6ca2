"""Minimal PNG writer and seamless noise, enough for the generated ground textures."""

import math
import random
import struct
import zlib


def write_png(path, w, h, pixels):
    """pixels: bytearray of w*h*4 RGBA bytes, rows top to bottom."""
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as fh:
        fh.write(png)


class TileNoise:
    """Value noise on a grid that wraps, so the texture tiles without seams."""

    def __init__(self, seed, cells_x, cells_y):
        rnd = random.Random(seed)
        self.cx, self.cy = cells_x, cells_y
        self.v = [[rnd.random() for _ in range(cells_x)] for _ in range(cells_y)]

    def at(self, u, v):
        """u, v in [0, 1) over the whole tile; returns 0..1."""
        x = u * self.cx
        y = v * self.cy
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        a = self.v[y0 % self.cy][x0 % self.cx]
        b = self.v[y0 % self.cy][(x0 + 1) % self.cx]
        c = self.v[(y0 + 1) % self.cy][x0 % self.cx]
        d = self.v[(y0 + 1) % self.cy][(x0 + 1) % self.cx]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(noises, u, v):
    total, amp, norm = 0.0, 1.0, 0.0
    for n in noises:
        total += n.at(u, v) * amp
        norm += amp
        amp *= 0.5
    return total / norm
