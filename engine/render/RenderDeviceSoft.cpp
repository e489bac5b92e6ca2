// RenderDevice: textured triangles filled straight into the software frame (SoftTriangles).

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/SoftTriangles.h"

namespace eng {

bool RenderDevice::ReachPicture(SDL_Texture* tex, SoftPicture& pic) {
  Uint32 format = 0;
  int tw = 0, th = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  if (SDL_QueryTexture(tex, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 || tw <= 0 ||
      th <= 0)
    return false;
  if (SDL_GetTextureBlendMode(tex, &mode) != 0 || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE))
    return false;
  // The software renderer hands out its own pixels; they stay where they are while the
  // texture lives, so the lock is only needed to learn where.
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &texels, &pitch) != 0) return false;
  SDL_UnlockTexture(tex);
  pic = {static_cast<const uint32_t*>(texels), pitch / 4, tw, th, mode == SDL_BLENDMODE_BLEND};
  return true;
}

bool RenderDevice::ReachFrame(SoftFrame& frame) {
  if (!frameSurface_ || SDL_GetRenderTarget(renderer_) != nullptr) return false;
  // Everything queued before reaches the frame first, so the order holds.
  SDL_RenderFlush(renderer_);
  SDL_Surface* surface = frameSurface_();
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
      (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  if (surface->w > SoftTriangles::MAX_COORD || surface->h > SoftTriangles::MAX_COORD) return false;
  frame = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
           surface->format->format == SDL_PIXELFORMAT_ARGB8888};
  frame.x0 = std::clamp(static_cast<int>(clip_.x), 0, surface->w);
  frame.y0 = std::clamp(static_cast<int>(clip_.y), 0, surface->h);
  frame.x1 = std::clamp(static_cast<int>(clip_.x + clip_.w), frame.x0, surface->w);
  frame.y1 = std::clamp(static_cast<int>(clip_.y + clip_.h), frame.y0, surface->h);
  return true;
}

bool RenderDevice::CopyScaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const RectQuad& q) {
  // Where SDL puts a copy: its corner and size cut to whole pixels.
  const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
  const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
  // At its own size SDL blends a copy that is not coloured (at most faded) with blenders of
  // its own that round otherwise; a coloured one the same way as a scaled one.
  const bool coloured = (q.r & q.g & q.b) != 255;
  if (dw <= 0 || dh <= 0 || src.w <= 0 || src.h <= 0 || (dw == src.w && dh == src.h && !coloured)) return false;
  if (dx < clip_.x || dy < clip_.y || dx + dw > clip_.x + clip_.w || dy + dh > clip_.y + clip_.h) return false;
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(tex, &scale) != 0 || scale != SDL_ScaleModeNearest) return false;
  SoftPicture pic;
  SoftFrame frame;
  if (!ReachPicture(tex, pic) || !pic.blend || !ReachFrame(frame)) return false;
  if (dx < frame.x0 || dy < frame.y0 || dx + dw > frame.x1 || dy + dh > frame.y1) return false;
  const uint32_t tint = static_cast<uint32_t>(q.r) << 24 | static_cast<uint32_t>(q.g) << 16 |
                        static_cast<uint32_t>(q.b) << 8 | q.a;
  SoftTriangles::BlendScaled(frame, pic, src.x, src.y, src.w, src.h, dx, dy, dw, dh, tint);
  return true;
}

bool RenderDevice::FillBatch() {
  SoftPicture pic;
  SoftFrame frame;
  if (!ReachPicture(batchTexture_, pic) || !ReachFrame(frame)) return false;

  const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices_.data());
  const int count = static_cast<int>(indices_.size());
  bool queued = false;  // something handed to SDL since its queue last ran
  // SDL's own handing of one call: a triangle that makes a rectangle with the one before it
  // is drawn with it as a copy; that pair goes to SDL as it is, the rest are filled here.
  auto toSdl = [&](const int* tri, int n) {
    int remap[6];
    SDL_Vertex few[6];
    int used = 0;
    for (int k = 0; k < n; ++k) {
      int j = -1;
      for (int m = 0; m < k && j < 0; ++m)
        if (tri[m] == tri[k]) j = remap[m];
      if (j < 0) {
        few[used] = v[tri[k]];
        j = used++;
      }
      remap[k] = j;
    }
    SDL_RenderGeometry(renderer_, batchTexture_, few, used, remap, n);
    queued = true;
  };
  auto fill = [&](const int* tri) {
    if (!SoftTriangles::InRange(v[tri[0]], v[tri[1]], v[tri[2]])) {
      toSdl(tri, 3);
      return;
    }
    if (queued) {
      SDL_RenderFlush(renderer_);
      queued = false;
    }
    SoftTriangles::Fill(frame, pic, v[tri[0]], v[tri[1]], v[tri[2]]);
  };
  int prev[3] = {-1, -1, -1};
  for (int i = 0; i < count; i += 3) {
    const int* next = &indices_[static_cast<size_t>(i)];
    if (prev[0] == -1) {
      std::copy_n(next, 3, prev);
      continue;
    }
    if (SoftTriangles::SdlDrawsAsRect(v, prev, next)) {
      const int pair[6] = {prev[0], prev[1], prev[2], next[0], next[1], next[2]};
      toSdl(pair, 6);
      prev[0] = -1;
      continue;
    }
    fill(prev);
    std::copy_n(next, 3, prev);
  }
  if (prev[0] != -1) fill(prev);
  return true;
}

}  // namespace eng
