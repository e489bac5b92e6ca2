#pragma once
// Pictures loaded once into textures of one SDL renderer. PNG is decoded at its own size;
// SVG is kept in memory and rasterised at the size it is drawn, again (larger) when a
// draw asks for much more detail, so zooming in stays sharp without touching the disk.
// Owned by the RenderDevice; Texture pointers stay valid as long as the device lives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture final {
 public:
  SDL_Texture* sdl() const { return sdl_; }
  /// Size of the picture as authored (PNG pixels, SVG width/height).
  Vec2 naturalSize() const { return natural_; }
  /// Size of the current raster in pixels.
  int rasterWidth() const { return rasterW_; }
  int rasterHeight() const { return rasterH_; }
  bool valid() const { return sdl_ != nullptr; }
  /// Names the current raster: unique in the process, new each time the picture is uploaded
  /// again, so copies made from a raster (scaled copies) can tell it was replaced.
  uint64_t rasterId() const { return rasterId_; }
  /// True when every pixel of the raster is the same opaque colour (`uniformArgb()`): such a
  /// picture can be drawn as a filled rectangle.
  bool uniform() const { return uniform_; }
  uint32_t uniformArgb() const { return uniformArgb_; }
  /// True when the raster's pixels can be read through SDL_LockTexture (software output,
  /// where the renderer hands out its own copy of them).
  bool readable() const { return readable_; }

 private:
  friend class TextureCache;
  SDL_Texture* sdl_ = nullptr;
  Vec2 natural_{};
  int rasterW_ = 0, rasterH_ = 0;
  uint64_t rasterId_ = 0;
  bool uniform_ = false;
  uint32_t uniformArgb_ = 0;
  bool readable_ = false;
  bool svg_ = false;
  std::string svgData_;  // kept for re-rasterising
};

class TextureCache final {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of a picture file, loaded on first use. `wantW`/`wantH` are the pixel size
  /// it is about to be drawn at (0: no preference). Never nullptr; a file that cannot be
  /// read or decoded gives an invalid texture (reported once on stderr).
  Texture* Get(const std::string& file, float wantW = 0.0f, float wantH = 0.0f);
  /// Re-rasterises an SVG texture when it is about to be drawn much larger than its raster.
  void EnsureDetail(Texture* texture, float wantW, float wantH);
  /// A texture made in memory (particle dots, plain white); `fill` writes ARGB pixels.
  /// Textures are kept in ARGB8888, the format of the frames they are drawn into, so the
  /// software renderer copies them without converting every pixel.
  Texture* Procedural(const std::string& name, int w, int h,
                      const std::function<void(uint32_t* pixels, int w, int h)>& fill);

  /// Files read from disk so far (each picture is read once).
  int filesLoaded() const { return filesLoaded_; }
  /// Rasterisations of SVG pictures so far.
  int svgRasterisations() const { return svgRasters_; }

  /// Largest side of an SVG raster.
  static constexpr int MAX_RASTER = 4096;

 private:
  void Rasterise(Texture& t, int w, int h);
  /// Uploads `s` as `t`'s raster, replacing the old one; false (old raster kept) on failure.
  bool Upload(Texture& t, SDL_Surface* s);

  SDL_Renderer* renderer_;
  bool software_ = false;  // textures are made streaming, so that their pixels can be read
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
  int filesLoaded_ = 0;
  int svgRasters_ = 0;
};

}  // namespace eng
