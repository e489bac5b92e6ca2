// RenderDevice: meshes drawn from kept pictures on the software output (MeshPictureCache).

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/MeshPictureCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"

namespace eng {

bool RenderDevice::MakeMeshPicture(const Texture* texture, const DrawVertex* v, int vertexCount, const int* indices,
                                   int indexCount, float& dx, float& dy, SDL_Texture*& picture, int& w, int& h) {
  float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
  for (int i = 1; i < vertexCount; ++i) {
    x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
  }
  // A pixel of room each side for the filler's rounding; whole pixels, so the triangles
  // cover the same pixels as drawn straight into the frame.
  const int px0 = static_cast<int>(std::floor(x0)) - 1, py0 = static_cast<int>(std::floor(y0)) - 1;
  w = static_cast<int>(std::ceil(x1)) + 1 - px0;
  h = static_cast<int>(std::ceil(y1)) + 1 - py0;
  picture = pictures_->NewPicture(w, h);
  if (!picture) return false;
  Flush();
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, picture) != 0) {
    pictures_->Drop(picture);
    return false;
  }
  // Without blending: the picture holds the triangles' own pixels, transparent elsewhere,
  // and is blended into the frame as the triangles would have been.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_Texture* tex = texture ? texture->sdl() : nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (tex) {
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  }
  tinted_.assign(v, v + vertexCount);
  for (DrawVertex& d : tinted_) {
    d.x -= static_cast<float>(px0);
    d.y -= static_cast<float>(py0);
  }
  AppendTriangles(tex, false, tinted_.data(), vertexCount, indices, indexCount);
  Flush();
  if (tex) SDL_SetTextureBlendMode(tex, mode);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Back to the frame: the renderer restores its view and clip rectangle.
  SDL_SetRenderTarget(renderer_, frame);
  dx = static_cast<float>(px0) - v[0].x;
  dy = static_cast<float>(py0) - v[0].y;
  return true;
}

bool RenderDevice::KeptMesh(uint64_t meshId, const Texture* texture, const Affine2D& toPixels, float extent,
                            uint32_t tint, const DrawVertex* v, int vertexCount, const int* indices,
                            int indexCount) {
  if (!pictures_ || meshId == 0 || vertexCount <= 0 || indexCount <= 0) return false;
  if (vertexCount > static_cast<int>(MAX_BATCH_VERTICES)) return false;
  if (texture && (!texture->valid() || texture->uniform())) return false;
  const MeshPictureCache::Look look{meshId,     texture ? texture->rasterId() : 0,
                                    tint,       toPixels.a,
                                    toPixels.b, toPixels.c,
                                    toPixels.d, extent};
  MeshPictureCache::Picture pic;
  if (const MeshPictureCache::Picture* kept = pictures_->Find(look)) {
    pic = *kept;
  } else {
    if (!pictures_->Steady(look)) return false;
    if (!MakeMeshPicture(texture, v, vertexCount, indices, indexCount, pic.dx, pic.dy, pic.texture, pic.w, pic.h))
      return false;
    pictures_->Keep(look, pic);
    ++stats_.meshPicturesMade;
  }
  ++stats_.keptMeshes;
  ++stats_.drawCalls;
  stats_.triangles += indexCount / 3;
  const float x = std::round(v[0].x + pic.dx), y = std::round(v[0].y + pic.dy);
  const float pw = static_cast<float>(pic.w), ph = static_cast<float>(pic.h);
  if (!clip_.Overlaps(x, y, x + pw, y + ph)) return true;
  Flush();
  const SDL_FRect at{x, y, pw, ph};
  SDL_RenderCopyF(renderer_, pic.texture, nullptr, &at);
  return true;
}

}  // namespace eng
