/*
 * Loads picture files or fills generated pixels into SDL textures, and keeps each under its name
 * for the life of the cache. Get and Procedural look in the same map first; new pixels go through
 * Upload, which swaps the raster and refreshes the facts kept about it. SVG source text stays in
 * memory, so EnsureDetail can rasterise it again at a larger size without another read. The raster
 * can change under a Texture, but the Texture's address does not.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/Files.h"

namespace eng {

namespace {

// Far above any picture the game ships, far below what would exhaust memory.
constexpr size_t MAX_FILE_BYTES = 64u << 20;

// Lowers the case of s only, so suffix must be given in lower case: "A.SVG" matches ".svg".
bool EndsWith(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = s[s.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}

// Starts at 1, so a texture never uploaded keeps the distinct id 0.
uint64_t g_nextRasterId = 1;

/// Whether every pixel of a 32-bit surface with alpha in its top byte (ARGB8888, ABGR8888)
/// is `*pixel`, one opaque colour.
bool UniformOpaque(SDL_Surface* s, uint32_t* pixel) {
  if (s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4 || s->format->Amask != 0xFF000000u) return false;
  SDL_LockSurface(s);
  const auto* base = static_cast<const uint8_t*>(s->pixels);
  const uint32_t first = *reinterpret_cast<const uint32_t*>(base);
  bool same = (first >> 24) == 0xFFu;
  for (int y = 0; same && y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != first) {
        same = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  *pixel = first;
  return same;
}

// SVG detail steps: sqrt(2) apart, so zooming causes few re-rasterisations.
float StepUp(float scale) {
  float s = 0.125f;
  while (s < scale && s < 64.0f) s *= 1.41421356f;
  return s;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
  // Has to run while the renderer still exists, since SDL_DestroyRenderer frees its textures too.
  for (auto& [name, t] : textures_)
    if (t->sdl_) SDL_DestroyTexture(t->sdl_);
}

void TextureCache::Rasterise(Texture& t, int w, int h) {
  // The stream reads svgData_ in place, so the string must not change until it is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(t.svgData_.data(), static_cast<int>(t.svgData_.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return;
  if (Upload(t, s)) ++svgRasters_;
  SDL_FreeSurface(s);
}

bool TextureCache::Upload(Texture& t, SDL_Surface* s) {
  SDL_Surface* argb = s;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
  }
  // On the software output a streaming texture is the same pixels in memory, and the
  // device may read them to fill triangles itself.
  bool readable = false;
  SDL_Texture* tex = nullptr;
  if (software_) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    if (tex && SDL_LockSurface(argb) == 0) {
      const bool copied = SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch) == 0;
      SDL_UnlockSurface(argb);
      if (!copied) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
      }
    }
    readable = tex != nullptr;
  }
  // Hardware output comes here, and so does software output whose streaming texture was not made
  // or was dropped after a failed copy.
  if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, argb);
  if (tex) {
    t.readable_ = readable;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (t.sdl_) SDL_DestroyTexture(t.sdl_);
    t.sdl_ = tex;
    t.rasterW_ = argb->w;
    t.rasterH_ = argb->h;
    t.rasterId_ = g_nextRasterId++;
    t.uniform_ = UniformOpaque(argb, &t.uniformArgb_);
  }
  if (argb != s) SDL_FreeSurface(argb);
  return tex != nullptr;
}

void TextureCache::EnsureDetail(Texture* texture, float wantW, float wantH) {
  if (!texture) return;
  Texture& t = *texture;
  // A picture of one colour looks the same at any size.
  if (!t.svg_ || !t.sdl_ || t.uniform_ || t.natural_.x <= 0 || t.natural_.y <= 0) return;
  float need = std::max(wantW / t.natural_.x, wantH / t.natural_.y);
  float have = static_cast<float>(t.rasterW_) / t.natural_.x;
  // A quarter of magnification is tolerated. For a 100x50 picture rastered at 100x50, a want of
  // 120x60 needs 1.2 and changes nothing; 150x75 needs 1.5, which steps up to about 2, a raster of
  // 200x100.
  if (need <= have * 1.25f) return;
  float scale = std::min(StepUp(need), MAX_RASTER / std::max(t.natural_.x, t.natural_.y));
  // At the MAX_RASTER limit scale comes out about equal to have, and without this test each draw
  // would rasterise the same size again.
  if (scale > have * 1.01f)
    Rasterise(t, std::max(1, static_cast<int>(std::lround(t.natural_.x * scale))),
              std::max(1, static_cast<int>(std::lround(t.natural_.y * scale))));
}

Texture* TextureCache::Get(const std::string& file, float wantW, float wantH) {
  auto it = textures_.find(file);
  if (it != textures_.end()) {
    EnsureDetail(it->second.get(), wantW, wantH);
    return it->second.get();
  }

  auto owned = std::make_unique<Texture>();
  Texture& t = *owned;
  // Stored before loading, so a failed file is remembered as an invalid texture and not tried
  // again. The map owns pointers, so a rehash does not move the Texture that callers hold.
  textures_.emplace(file, std::move(owned));

  // Read straight into one string; a string stream copied every picture twice.
  std::optional<std::string> read = Files::ReadText(file, nullptr, MAX_FILE_BYTES);
  ++filesLoaded_;
  if (!read) {
    std::fprintf(stderr, "picture %s: cannot be read\n", file.c_str());
    return &t;
  }
  std::string data = std::move(*read);
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  t.svg_ = EndsWith(file, ".svg");
  SDL_Surface* s = nullptr;
  if (rw) s = t.svg_ ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
  if (rw) SDL_RWclose(rw);
  if (!s) {
    std::fprintf(stderr, "picture %s: cannot be decoded (%s)\n", file.c_str(), IMG_GetError());
    return &t;
  }
  t.natural_ = {static_cast<float>(s->w), static_cast<float>(s->h)};
  if (t.svg_) {
    t.svgData_ = std::move(data);
    float need = std::max(wantW / t.natural_.x, wantH / t.natural_.y);
    uint32_t pixel = 0;
    // This first raster gives the natural size and the one-colour test. If more detail is wanted
    // it is thrown away: a 64x64 picture wanted at 160 needs 2.5, steps to about 2.83 and is
    // rastered at 181x181.
    if (need > 1.0f && !UniformOpaque(s, &pixel)) {
      SDL_FreeSurface(s);
      float scale = std::min(StepUp(need), MAX_RASTER / std::max(t.natural_.x, t.natural_.y));
      Rasterise(t, std::max(1, static_cast<int>(std::lround(t.natural_.x * scale))),
                std::max(1, static_cast<int>(std::lround(t.natural_.y * scale))));
      return &t;
    }
    ++svgRasters_;
  }
  Upload(t, s);
  SDL_FreeSurface(s);
  return &t;
}

Texture* TextureCache::Procedural(const std::string& name, int w, int h,
                                  const std::function<void(uint32_t*, int, int)>& fill) {
  auto it = textures_.find(name);
  // The name alone decides: a later call with another size or fill gets the first texture, and a
  // name equal to a file path would share its entry.
  if (it != textures_.end()) return it->second.get();
  auto owned = std::make_unique<Texture>();
  Texture& t = *owned;
  textures_.emplace(name, std::move(owned));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return &t;
  SDL_LockSurface(s);
  // fill sees rows packed w pixels apart and starting transparent; the surface's pitch may be
  // wider, hence the copy row by row.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0u);
  fill(pixels.data(), w, h);
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(y) * w, w,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
  SDL_UnlockSurface(s);
  Upload(t, s);
  t.natural_ = {static_cast<float>(w), static_cast<float>(h)};
  SDL_FreeSurface(s);
  return &t;
}

}  // namespace eng
