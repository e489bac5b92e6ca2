#include "engine/render/SoftTriangles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// SDL keeps triangle corners in fixed point with one fraction bit, so pixel centres are odd.
struct Pt {
  int x = 0, y = 0;
};

int Cross(Pt a, Pt b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// The top-left fill rule: pixels on a top or left edge belong to the triangle.
bool TopLeft(Pt a, Pt b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// x / 255, exact for every x below 65536 (products of two bytes).
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// A value q + r / den (0 <= r < den), stepped exactly by another such value: the quotients
// SDL divides for at every pixel, found here with additions.
struct Frac {
  int64_t q = 0, r = 0;
};
// num / den rounded down, with its remainder. A 64-bit division takes tens of cycles: the
// quotient is guessed with a multiply by 1/den in double precision (off by at most one for
// the magnitudes here) and put right from the remainder, so the result is exact.
struct Divider {
  int64_t den = 1;
  double inverse = 1.0;
  explicit Divider(int64_t d) : den(d), inverse(1.0 / static_cast<double>(d)) {}
  Frac operator()(int64_t num) const {
    Frac f;
    f.q = static_cast<int64_t>(static_cast<double>(num) * inverse);
    f.r = num - f.q * den;
    while (f.r < 0) f.r += den, --f.q;
    while (f.r >= den) f.r -= den, ++f.q;
    return f;
  }
};
inline Frac FloorDiv(int64_t num, int64_t den) { return Divider(den)(num); }
// Without a branch: the carry of a texel step is as good as random.
inline void Step(Frac& f, const Frac& by, int64_t den) {
  f.q += by.q;
  f.r += by.r;
  const int64_t carry = f.r >= den;
  f.q += carry;
  f.r -= den & -carry;
}
inline void StepBack(Frac& f, const Frac& by, int64_t den) {
  f.q -= by.q;
  f.r -= by.r;
  const int64_t borrow = f.r < 0;
  f.q -= borrow;
  f.r += den & -borrow;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Along a span everything fits 32 bits: each quotient is a texel or a colour byte, each
// remainder is below the area, which the corners' range bounds below 2^30.
struct Frac32 {
  int32_t q = 0, r = 0;
};
inline Frac32 Narrow(const Frac& f) { return {static_cast<int32_t>(f.q), static_cast<int32_t>(f.r)}; }
inline void Advance(Frac32& f, Frac32 by, int32_t den) {
  f.r += by.r;
  const int32_t carry = f.r >= den;
  f.q += by.q + carry;
  f.r -= den & -carry;
}

// One row's pixels. Texel and colours start at the first pixel and step exactly; the colour
// channels are red, green, blue, alpha.
struct SpanStart {
  const uint32_t* texels;
  int pitch;
  int32_t area;
  Frac32 tx, ty, dtx, dty;
  Frac32 color[4], dcolor[4];
};

// kRgb: 0 white, 1 one tint, 2 shaded from corner to corner; kShadedAlpha likewise for alpha.
template <bool kBlend, bool kFrameAlpha, int kRgb, bool kShadedAlpha>
void Span(uint32_t* out, int64_t n, const SpanStart& s) {
  // Copied out of `s`: the frame's pixels could alias it, and would make every step reload it.
  const uint32_t* const texels = s.texels;
  const int pitch = s.pitch;
  const int32_t area = s.area;
  const Frac32 dtx = s.dtx, dty = s.dty, dr = s.dcolor[0], dg = s.dcolor[1], db = s.dcolor[2], dal = s.dcolor[3];
  Frac32 tx = s.tx, ty = s.ty, cr = s.color[0], cg = s.color[1], cb = s.color[2], ca = s.color[3];
  for (; n > 0; --n, ++out) {
    const uint32_t t = texels[ty.q * pitch + tx.q];
    Advance(tx, dtx, area);
    Advance(ty, dty, area);
    const uint32_t ma = static_cast<uint32_t>(ca.q);
    if constexpr (kShadedAlpha) Advance(ca, dal, area);
    uint32_t sr = (t >> 16) & 0xFFu, sg = (t >> 8) & 0xFFu, sb = t & 0xFFu;
    if constexpr (kRgb != 0) {
      sr = Div255(sr * static_cast<uint32_t>(cr.q));
      sg = Div255(sg * static_cast<uint32_t>(cg.q));
      sb = Div255(sb * static_cast<uint32_t>(cb.q));
      if constexpr (kRgb == 2) {
        Advance(cr, dr, area);
        Advance(cg, dg, area);
        Advance(cb, db, area);
      }
    }
    const uint32_t sa = Div255((t >> 24) * ma);
    uint32_t outR = sr, outG = sg, outB = sb, outA = sa;
    if constexpr (kBlend) {
      if (sa == 0 && kFrameAlpha) continue;  // leaves the pixel as it is
      if (sa < 255) {
        sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
        const uint32_t p = *out, keep = 255 - sa;
        outA = sa + Div255(keep * (kFrameAlpha ? p >> 24 : 255u));
        outR = sr + Div255(keep * ((p >> 16) & 0xFFu));
        outG = sg + Div255(keep * ((p >> 8) & 0xFFu));
        outB = sb + Div255(keep * (p & 0xFFu));
      }
    }
    *out = (kFrameAlpha ? outA << 24 : 0u) | outR << 16 | outG << 8 | outB;
  }
}

using SpanFn = void (*)(uint32_t*, int64_t, const SpanStart&);
template <bool kBlend, bool kFrameAlpha>
SpanFn PickSpan(int rgb, bool shadedAlpha) {
  static constexpr SpanFn TABLE[3][2] = {
      {Span<kBlend, kFrameAlpha, 0, false>, Span<kBlend, kFrameAlpha, 0, true>},
      {Span<kBlend, kFrameAlpha, 1, false>, Span<kBlend, kFrameAlpha, 1, true>},
      {Span<kBlend, kFrameAlpha, 2, false>, Span<kBlend, kFrameAlpha, 2, true>},
  };
  return TABLE[rgb][shadedAlpha ? 1 : 0];
}
SpanFn PickSpan(bool blend, bool frameAlpha, int rgb, bool shadedAlpha) {
  if (blend) return frameAlpha ? PickSpan<true, true>(rgb, shadedAlpha) : PickSpan<true, false>(rgb, shadedAlpha);
  return frameAlpha ? PickSpan<false, true>(rgb, shadedAlpha) : PickSpan<false, false>(rgb, shadedAlpha);
}

}  // namespace

bool SoftTriangles::InRange(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  for (const SDL_Vertex* v : {&a, &b, &c})
    if (!(std::fabs(v->position.x) <= MAX_COORD && std::fabs(v->position.y) <= MAX_COORD)) return false;
  return true;
}

void SoftTriangles::Fill(const SoftFrame& frame, const SoftPicture& pic, const SDL_Vertex& va, const SDL_Vertex& vb,
                         const SDL_Vertex& vc) {
  const SDL_Vertex* v[3] = {&va, &vb, &vc};
  Pt s[3], d[3];
  for (int i = 0; i < 3; ++i) {
    // As SDL rounds them: texels and pixels cut toward zero.
    s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(pic.w)),
            static_cast<int>(v[i]->tex_coord.y * static_cast<float>(pic.h))};
    d[i] = {static_cast<int>(v[i]->position.x) * 2, static_cast<int>(v[i]->position.y) * 2};
  }
  int area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  const SDL_Color c0 = va.color, c1 = vb.color, c2 = vc.color;

  // The bounds, cut to the frame and the clip.
  const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  const int bx = minX / 2, by = minY / 2;
  const int x0 = std::max(bx, frame.x0), x1 = std::min(bx + (maxX - minX) / 2, frame.x1);
  const int y0 = std::max(by, frame.y0), y1 = std::min(by + (maxY - minY) / 2, frame.y1);
  if (x1 <= x0 || y1 <= y0) return;

  // Texels run up to the largest one included, so the far edge steps back one. When every
  // corner lies on the picture's far edge SDL would read past the row: the last texel is
  // taken there.
  for (int axis = 0; axis < 2; ++axis) {
    auto at = [&](int i) -> int& { return axis == 0 ? s[i].x : s[i].y; };
    const int lo = std::min({at(0), at(1), at(2)}), hi = std::max({at(0), at(1), at(2)});
    const int size = axis == 0 ? pic.w : pic.h;
    for (int i = 0; i < 3; ++i)
      if (hi > lo ? at(i) == hi : at(i) >= size) at(i) = hi > lo ? hi - 1 : size - 1;
  }

  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Edge values: w[i] is the weight of corner i, stepped a pixel along x and along y.
  const int64_t stepX[3] = {sign * (d[1].y - d[2].y) * 2, sign * (d[2].y - d[0].y) * 2,
                            sign * (d[0].y - d[1].y) * 2};
  const int64_t stepY[3] = {sign * (d[2].x - d[1].x) * 2, sign * (d[0].x - d[2].x) * 2,
                            sign * (d[1].x - d[0].x) * 2};
  int64_t row[3] = {static_cast<int64_t>(sign) * Cross(d[1], d[2], 2 * x0 + 1, 2 * y0 + 1),
                    static_cast<int64_t>(sign) * Cross(d[2], d[0], 2 * x0 + 1, 2 * y0 + 1),
                    static_cast<int64_t>(sign) * Cross(d[0], d[1], 2 * x0 + 1, 2 * y0 + 1)};
  const int bias[3] = {TopLeft(d[1], d[2], clockwise) ? 0 : -1, TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                       TopLeft(d[0], d[1], clockwise) ? 0 : -1};

  // The texel is sum(w[i] * s[i]) / area, written as SDL writes it (from corner 2).
  const int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
  const int64_t texStepX = stepX[0] * s20x + stepX[1] * s21x, texStepY = stepX[0] * s20y + stepX[1] * s21y;
  const int64_t c[3][4] = {{c0.r, c0.g, c0.b, c0.a}, {c1.r, c1.g, c1.b, c1.a}, {c2.r, c2.g, c2.b, c2.a}};
  int64_t colorStep[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) colorStep[k] = stepX[0] * c[0][k] + stepX[1] * c[1][k] + stepX[2] * c[2][k];

  // What is interpolated: the texel's x and y, and each colour channel that is not the same
  // at every corner (a channel that is stays exactly that value).
  const Divider byArea(area);
  int64_t numStepX[6], numStepY[6];
  numStepX[0] = texStepX, numStepX[1] = texStepY;
  numStepY[0] = stepY[0] * s20x + stepY[1] * s21x;
  numStepY[1] = stepY[0] * s20y + stepY[1] * s21y;
  int channel[4], varying = 0;
  uint32_t fixed[4];
  for (int k = 0; k < 4; ++k) {
    fixed[k] = static_cast<uint32_t>(c[0][k]);
    if (c[0][k] == c[1][k] && c[1][k] == c[2][k]) continue;
    numStepX[2 + varying] = colorStep[k];
    numStepY[2 + varying] = stepY[0] * c[0][k] + stepY[1] * c[1][k] + stepY[2] * c[2][k];
    channel[varying++] = k;
  }
  const int count = 2 + varying;
  Frac dx[6], dy[6];
  for (int k = 0; k < count; ++k) dx[k] = byArea(numStepX[k]), dy[k] = byArea(numStepY[k]);

  // Each row's span, kept exactly from row to row: the first pixel inside a rising edge
  // is ceil(-(w + bias) / step), the last inside a falling one floor((w + bias) / -step).
  Frac first[3], last[3], firstDy[3], lastDy[3];
  int64_t firstDen[3], lastDen[3], flat[3], flatDy[3];
  int rising = 0, falling = 0, flats = 0;
  for (int i = 0; i < 3; ++i) {
    const int64_t base = row[i] + bias[i], st = stepX[i];
    if (st > 0) {
      firstDen[rising] = st;
      first[rising] = FloorDiv(st - 1 - base, st);
      firstDy[rising++] = FloorDiv(-stepY[i], st);
    } else if (st < 0) {
      lastDen[falling] = -st;
      last[falling] = FloorDiv(base, -st);
      lastDy[falling++] = FloorDiv(stepY[i], -st);
    } else {
      flat[flats] = base;
      flatDy[flats++] = stepY[i];
    }
  }

  SpanStart span{pic.pixels, pic.pitch, area, {}, {}, Narrow(dx[0]), Narrow(dx[1]), {}, {}};
  bool shadedRgb = false, shadedAlpha = false;
  for (int k = 0; k < 4; ++k) span.color[k] = {static_cast<int32_t>(fixed[k]), 0};
  for (int j = 0; j < varying; ++j) {
    span.dcolor[channel[j]] = Narrow(dx[2 + j]);
    (channel[j] == 3 ? shadedAlpha : shadedRgb) = true;
  }
  const int rgb = shadedRgb ? 2 : fixed[0] == 255 && fixed[1] == 255 && fixed[2] == 255 ? 0 : 1;
  const SpanFn draw = PickSpan(pic.blend, frame.alpha, rgb, shadedAlpha);

  // The values at the first pixel of the row drawn last, carried down row by row and
  // walked to the next row's first pixel (a thin triangle's rows start a pixel or two apart).
  Frac at[6];
  int64_t atLo = 0;
  bool started = false;
  const int64_t spanMax = x1 - x0 - 1;
  for (int y = y0; y < y1; ++y) {
    int64_t lo = 0, hi = spanMax;
    bool inside = true;
    for (int j = 0; j < rising; ++j) {
      lo = std::max(lo, first[j].q);
      Step(first[j], firstDy[j], firstDen[j]);
    }
    for (int j = 0; j < falling; ++j) {
      hi = std::min(hi, last[j].q);
      Step(last[j], lastDy[j], lastDen[j]);
    }
    for (int j = 0; j < flats; ++j) {
      inside = inside && flat[j] >= 0;
      flat[j] += flatDy[j];
    }
    const int64_t r0 = row[0], r1 = row[1], r2 = row[2];
    row[0] += stepY[0], row[1] += stepY[1], row[2] += stepY[2];
    if (started)
      for (int k = 0; k < count; ++k) Step(at[k], dy[k], area);
    if (!inside || lo > hi) continue;  // a sliver can miss every pixel centre of a row
    const int64_t move = lo - atLo;
    if (started && move >= -8 && move <= 8) {
      for (int k = 0; k < count; ++k) {
        for (int64_t m = 0; m < move; ++m) Step(at[k], dx[k], area);
        for (int64_t m = 0; m > move; --m) StepBack(at[k], dx[k], area);
      }
    } else {
      const int64_t w0 = r0 + lo * stepX[0], w1 = r1 + lo * stepX[1], w2 = r2 + lo * stepX[2];
      at[0] = byArea(w0 * s20x + w1 * s21x + static_cast<int64_t>(s[2].x) * area);
      at[1] = byArea(w0 * s20y + w1 * s21y + static_cast<int64_t>(s[2].y) * area);
      for (int j = 0; j < varying; ++j) {
        const int k = channel[j];
        at[2 + j] = byArea(w0 * c[0][k] + w1 * c[1][k] + w2 * c[2][k]);
      }
      started = true;
    }
    atLo = lo;
    span.tx = Narrow(at[0]), span.ty = Narrow(at[1]);
    for (int j = 0; j < varying; ++j) span.color[channel[j]] = Narrow(at[2 + j]);
    draw(frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch + x0 + lo, hi - lo + 1, span);
  }
}

namespace {

// One scaled copy's rows; kWhite: no tint, so the texel goes in as it is.
template <bool kBlend, bool kFrameAlpha, bool kWhite>
void ScaledRows(const SoftFrame& frame, const SoftPicture& pic, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                int dh, uint32_t tint) {
  // SDL's nearest scaler: 16.16 steps from half a step in.
  const uint32_t incx = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(dw);
  const uint32_t incy = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(dh);
  const uint32_t mr = tint >> 24, mg = (tint >> 16) & 0xFFu, mb = (tint >> 8) & 0xFFu, ma = tint & 0xFFu;
  const uint32_t* const texels = pic.pixels;
  const int pitch = pic.pitch, framePitch = frame.pitch;
  uint32_t* const pixels = frame.pixels;
  uint32_t posy = incy / 2;
  for (int y = 0; y < dh; ++y, posy += incy) {
    const uint32_t* row = texels + static_cast<ptrdiff_t>(sy + static_cast<int>(posy >> 16)) * pitch + sx;
    uint32_t* out = pixels + static_cast<ptrdiff_t>(dy + y) * framePitch + dx;
    uint32_t posx = incx / 2;
    for (int x = 0; x < dw; ++x, posx += incx) {
      const uint32_t t = row[posx >> 16];
      uint32_t sa = t >> 24, sr = (t >> 16) & 0xFFu, sg = (t >> 8) & 0xFFu, sb = t & 0xFFu;
      if constexpr (!kWhite) {
        sa = Div255(sa * ma);
        sr = Div255(sr * mr), sg = Div255(sg * mg), sb = Div255(sb * mb);
      }
      uint32_t outR = sr, outG = sg, outB = sb, outA = sa;
      if constexpr (kBlend) {
        if (sa == 0 && kFrameAlpha) continue;  // leaves the pixel as it is
        if (sa < 255) {
          sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
          const uint32_t p = out[x], keep = 255 - sa;
          outA = sa + Div255(keep * (kFrameAlpha ? p >> 24 : 255u));
          outR = sr + Div255(keep * ((p >> 16) & 0xFFu));
          outG = sg + Div255(keep * ((p >> 8) & 0xFFu));
          outB = sb + Div255(keep * (p & 0xFFu));
        }
      }
      out[x] = (kFrameAlpha ? outA << 24 : 0u) | outR << 16 | outG << 8 | outB;
    }
  }
}

}  // namespace

void SoftTriangles::BlendScaled(const SoftFrame& frame, const SoftPicture& pic, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh, uint32_t tint) {
  using Rows = void (*)(const SoftFrame&, const SoftPicture&, int, int, int, int, int, int, int, int, uint32_t);
  static constexpr Rows ROWS[2][2][2] = {
      {{ScaledRows<false, false, false>, ScaledRows<false, false, true>},
       {ScaledRows<false, true, false>, ScaledRows<false, true, true>}},
      {{ScaledRows<true, false, false>, ScaledRows<true, false, true>},
       {ScaledRows<true, true, false>, ScaledRows<true, true, true>}},
  };
  ROWS[pic.blend][frame.alpha][tint == 0xFFFFFFFFu](frame, pic, sx, sy, sw, sh, dx, dy, dw, dh, tint);
}

bool SoftTriangles::SdlDrawsAsRect(const SDL_Vertex* v, const int prev[3], const int next[3]) {
  // The test SDL's software renderer makes, step by step, so both agree on every pair.
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += prev[j] == next[0] || prev[j] == next[1] || prev[j] == next[2];
  if (shared != 2) return false;
  const int k0 = next[0], k1 = next[1], k2 = next[2];
  const float x0 = v[k0].position.x, y0 = v[k0].position.y, x1 = v[k1].position.x, y1 = v[k1].position.y;
  const float x2 = v[k2].position.x, y2 = v[k2].position.y;
  int a = 0, b = 0;
  if (x0 <= x1 && y0 <= y1) a = x0 <= x2 && y0 <= y2 ? k0 : k2;
  else a = x1 <= x2 && y1 <= y2 ? k1 : k2;
  if (x0 >= x1 && y0 >= y1) b = x0 >= x2 && y0 >= y2 ? k0 : k2;
  else b = x1 >= x2 && y1 >= y2 ? k1 : k2;
  const int third = k0 != a && k0 != b ? k0 : (k1 != a && k1 != b ? k1 : k2);
  const int fourth = prev[0] != a && prev[0] != b ? prev[0] : (prev[1] != a && prev[1] != b ? prev[1] : prev[2]);
  const SDL_FPoint pa = v[a].position, pb = v[b].position;
  for (int corner : {third, fourth}) {
    const SDL_FPoint pc = v[corner].position;
    if (!((pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x))) return false;
  }
  return SameColor(v[a].color, v[b].color) && SameColor(v[a].color, v[third].color) &&
         SameColor(v[a].color, v[fourth].color);
}

}  // namespace eng
