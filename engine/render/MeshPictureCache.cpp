/*
 * Keeps one entry per mesh id with the look it was last recorded with and, once made, its picture.
 * The owner tries Find first; on a miss Steady records the look and says whether a picture is
 * worth making, and then NewPicture and Keep store one. NextFrame must run once a frame, because
 * both the steadiness test and expiry compare frame numbers.
 */
#include "engine/render/MeshPictureCache.h"

#include <SDL.h>

#include <cmath>

namespace eng {

MeshPictureCache::~MeshPictureCache() {
  for (auto& [mesh, e] : entries_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
}

// With an extent of 200, a change of 0.0005 moves a vertex by at most 0.2 pixels and counts as the
// same; 0.001 gives 0.4 and does not.
bool MeshPictureCache::Same(const Look& x, const Look& y) {
  if (x.mesh != y.mesh || x.raster != y.raster || x.tint != y.tint) return false;
  const float worst = std::fmax(std::fmax(std::fabs(x.a - y.a), std::fabs(x.b - y.b)),
                                std::fmax(std::fabs(x.c - y.c), std::fabs(x.d - y.d)));
  // A vertex `extent` away from the first moves by at most |change| * extent along each axis
  // (two terms each).
  return worst * 2.0f * std::fmax(x.extent, y.extent) <= TOLERANCE_PX;
}

const MeshPictureCache::Picture* MeshPictureCache::Find(const Look& look) {
  auto it = entries_.find(look.mesh);
  if (it == entries_.end() || !it->second.picture.texture || !Same(it->second.look, look)) return nullptr;
  // Only the frame is updated, not the look. Later looks are thus compared with the one the
  // picture was drawn for, and a slow drift adds up until it passes the tolerance.
  it->second.lastFrame = frame_;
  return &it->second.picture;
}

bool MeshPictureCache::Steady(const Look& look) {
  Entry& e = entries_[look.mesh];
  // A fresh entry has mesh 0 and so fails the id test, even in frame 1 where its lastFrame of 0
  // would pass. A second call in the same frame also gives false.
  const bool steady = e.lastFrame + 1 == frame_ && e.look.mesh == look.mesh && Same(e.look, look);
  if (e.picture.texture) {  // drawn another way now: the picture is stale
    Drop(e.picture.texture);
    e.picture = {};
  }
  e.look = look;
  e.lastFrame = frame_;
  return steady;
}

SDL_Texture* MeshPictureCache::NewPicture(int w, int h) {
  const long long px = static_cast<long long>(w) * h;
  if (w <= 0 || h <= 0 || px > MAX_PICTURE_PIXELS || pixels_ + px > MAX_PIXELS) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The pixels count against the budget from here on, so a texture that is not kept must go back
  // through Drop.
  pixels_ += px;
  ++pictures_;
  return t;
}

void MeshPictureCache::Drop(SDL_Texture* texture) {
  if (!texture) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  pixels_ -= static_cast<long long>(w) * h;
  --pictures_;
  SDL_DestroyTexture(texture);
}

void MeshPictureCache::Keep(const Look& look, const Picture& picture) {
  Entry& e = entries_[look.mesh];
  if (e.picture.texture && e.picture.texture != picture.texture) Drop(e.picture.texture);
  e.look = look;
  e.lastFrame = frame_;
  e.picture = picture;
}

void MeshPictureCache::NextFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With KEEP_FRAMES at 2, a mesh last drawn in frame 10 stays through frame 12 and goes in
    // frame 13. Entries without a picture expire too; Drop ignores their null texture.
    if (frame_ - it->second.lastFrame > static_cast<uint64_t>(KEEP_FRAMES)) {
      Drop(it->second.picture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
