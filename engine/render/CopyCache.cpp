/*
 * Keeps textures of pictures already scaled, or already blended over a plain colour, for reuse in
 * later frames. Get and Composed first look for the key with Kept, which also refreshes its last
 * used frame. On a miss they check the pixel caps, draw the new texture as the render target, put
 * back the renderer and source state they changed, and store the result with Keep. NextFrame
 * advances the counter that both the expiry and the record of earlier requests depend on.
 */
#include "engine/render/CopyCache.h"

#include <SDL.h>

#include <initializer_list>

namespace eng {

size_t CopyCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.raster * 0x9E3779B97F4A7C15ull;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  // The kind is not hashed, so keys that differ in nothing else share a hash and are told apart by
  // operator==.
  for (uint32_t v : {k.tint, k.under, k.format}) h = (h ^ v) * 0x100000001B3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

CopyCache::~CopyCache() {
  for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

bool CopyCache::SeenBefore(size_t hash) {
  const uint64_t h = static_cast<uint64_t>(hash) | 1u;  // 0 marks a free slot
  // The frame's parity picks the table: in frame 7, table 1 is written and table 0 still holds the
  // requests of frame 6.
  auto& now = seen_[frame_ & 1];
  const auto& before = seen_[(frame_ & 1) ^ 1];
  constexpr size_t PROBES = 8;
  // Probing wraps from slot 1023 to slot 0. When all eight slots hold other hashes the request
  // goes unrecorded, so the next frame does not recognise it.
  for (size_t i = 0; i < PROBES; ++i) {
    uint64_t& slot = now[(h + i) & (SEEN_SLOTS - 1)];
    if (slot == h) break;
    if (slot == 0) {
      slot = h;
      break;
    }
  }
  for (size_t i = 0; i < PROBES; ++i) {
    const uint64_t slot = before[(h + i) & (SEEN_SLOTS - 1)];
    if (slot == h) return true;
    // Slots are filled in this same probe order and cleared only as a whole table, so a free slot
    // proves that the hash was not recorded.
    if (slot == 0) return false;
  }
  return false;
}

void CopyCache::NextFrame() {
  ++frame_;
  // The table now due for writing holds requests from two frames ago. It must be emptied, or they
  // would later pass for requests of the previous frame.
  seen_[frame_ & 1].fill(0);
  for (auto it = copies_.begin(); it != copies_.end();) {
    // With KEEP_FRAMES at 2, a copy last used in frame 10 survives the starts of frames 11 and 12
    // and is destroyed at the start of 13.
    if (frame_ - it->second.lastFrame > static_cast<uint64_t>(KEEP_FRAMES)) {
      // Takes off the same w x h that Keep added; otherwise the total would drift and Fits would
      // refuse copies for which there is room.
      pixels_ -= static_cast<long long>(it->first.w) * it->first.h;
      if (it->first.kind != 0) --composed_;
      SDL_DestroyTexture(it->second.texture);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* CopyCache::Kept(const Key& key) {
  auto it = copies_.find(key);
  if (it == copies_.end()) return nullptr;
  it->second.lastFrame = frame_;
  return it->second.texture;
}

// Both limits are inclusive. A full cache refuses new copies rather than evicting old ones, so
// room returns only through NextFrame.
bool CopyCache::Fits(long long px) const { return px <= MAX_COPY_PIXELS && pixels_ + px <= MAX_PIXELS; }

SDL_Texture* CopyCache::Keep(const Key& key, SDL_Texture* copy, long long px) {
  // The key must not be present yet: emplace would leave the old entry in place and the new
  // texture would have no owner. Both callers ensure this by trying Kept first.
  copies_.emplace(key, Copy{copy, frame_});
  pixels_ += px;
  return copy;
}

SDL_Texture* CopyCache::Get(SDL_Texture* source, uint64_t rasterId, int sx, int sy, int sw, int sh, int w, int h) {
  if (!source || rasterId == 0 || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return nullptr;
  const Key key{rasterId, sx, sy, sw, sh, w, h};
  if (SDL_Texture* kept = Kept(key)) return kept;
  const long long px = static_cast<long long>(w) * h;
  // A request refused here is not recorded below, so once there is room it must be asked for in
  // two successive frames.
  if (!Fits(px)) return nullptr;
  if (!SeenBefore(KeyHash{}(key))) return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;

  // Scale without blending or tint: the copy holds the picture's own pixels, and the draw
  // blends and tints it as it would have blended and tinted the picture.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  // These values are put back on the source afterwards, because its other draws use the same
  // texture state.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const SDL_Rect from{sx, sy, sw, sh}, to{0, 0, w, h};
    ok = SDL_RenderCopy(renderer_, source, &from, &to) == 0;
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
  }
  // Back to the frame: the renderer restores its view and clip rectangle.
  SDL_SetRenderTarget(renderer_, target);
  if (!ok) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  // The blend mode alone is carried over; the copy's colour and alpha modulation stay at SDL's
  // defaults of white and opaque.
  SDL_SetTextureBlendMode(copy, mode);
  return Keep(key, copy, px);
}

SDL_Texture* CopyCache::Composed(SDL_Texture* raster, SDL_Texture* scaledCopy, uint64_t rasterId, int sx, int sy,
                                 int sw, int sh, int w, int h, uint32_t tint, uint32_t under, uint32_t format) {
  SDL_Texture* source = scaledCopy ? scaledCopy : raster;
  if (!source || rasterId == 0 || w <= 0 || h <= 0) return nullptr;
  const Key key{rasterId, sx, sy, sw, sh, w, h, scaledCopy ? 2 : 1, tint, under, format};
  // Unlike Get, a miss here does not wait for a second request: the copy is made at once if it
  // fits.
  if (SDL_Texture* kept = Kept(key)) return kept;
  const long long px = static_cast<long long>(w) * h;
  if (!Fits(px)) return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;
  // The source's blend mode is not saved, since it stays unchanged and does the blending below.
  Uint8 r = 255, g = 255, b = 255, a = 255, dr = 0, dg = 0, db = 0, da = 0;
  SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (ok) {
    // The same blend onto the same pixels in the same format as in the frame, so the
    // same pixels come out.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The casts keep the low byte of each shift: 0x336699 gives 0x33, 0x66 and 0x99.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(under >> 16), static_cast<Uint8>(under >> 8),
                           static_cast<Uint8>(under), 255);
    ok = SDL_RenderClear(renderer_) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    // A tint of 0xFF8040C0 gives red 0xFF, green 0x80, blue 0x40 and alpha 0xC0.
    SDL_SetTextureColorMod(source, static_cast<Uint8>(tint >> 24), static_cast<Uint8>(tint >> 16),
                           static_cast<Uint8>(tint >> 8));
    SDL_SetTextureAlphaMod(source, static_cast<Uint8>(tint));
    // A scaled copy already holds just the wanted part, so it is read from its corner. Both
    // rectangles are w x h, so nothing is scaled.
    const SDL_Rect from{scaledCopy ? 0 : sx, scaledCopy ? 0 : sy, w, h}, to{0, 0, w, h};
    ok = ok && SDL_RenderCopy(renderer_, source, &from, &to) == 0;
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!ok) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  // The pixels already contain the blend with the colour below, so the frame takes them as they
  // are.
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
  ++composed_;
  return Keep(key, copy, px);
}

}  // namespace eng
