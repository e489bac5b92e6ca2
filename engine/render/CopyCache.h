#pragma once
// Software drawing only. SDL's software renderer scales a picture pixel by pixel on every
// copy, converting and blending as it goes, and a scaled copy that crosses the edge of the
// output is first scaled whole into a temporary surface. A picture drawn at the same size
// frame after frame (the ground's tiles, the trees, the interface) is instead scaled once
// into a texture of the drawn size here, and then copied pixel for pixel, which the renderer
// does several times faster. Scaling picks the same source pixels a direct scaled copy
// would, so the picture looks the same.
//
// Owned by the RenderDevice. A copy is made only for a size that was also asked for in the
// frame before, so a zoom or a growing picture is drawn directly and costs nothing extra;
// a copy not drawn in the last few frames is let go, so memory stays that of what is seen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class CopyCache final {
 public:
  /// Borrows the renderer; it must outlive the cache.
  explicit CopyCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~CopyCache();
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;

  /// The part (sx, sy, sw, sh) of raster `rasterId` (held by `source`) scaled to w x h
  /// pixels, made now if it is not kept yet but was asked for in the frame before; nullptr
  /// when it is not (yet) worth keeping or cannot be made, and the caller draws directly. Draws on the renderer's target, so
  /// the caller's queued triangles must be flushed first. The texture stays valid until
  /// the next NextFrame().
  SDL_Texture* Get(SDL_Texture* source, uint64_t rasterId, int sx, int sy, int sw, int sh, int w, int h);
  /// What a 1:1 blended copy of w x h pixels with tint `tint` (RGBA bytes, red first) leaves
  /// on a frame of the plain colour `under` (0xRRGGBB) in pixel format `format`: an opaque
  /// picture, made once and then copied without blending (SDL blends every pixel of a
  /// translucent copy). The copy is either the part (sx, sy) of raster `rasterId` itself
  /// (`scaledCopy` nullptr; `raster` its texture), or the kept scaled copy Get returned for
  /// (rasterId, sx, sy, sw, sh, w, h). nullptr when it cannot be made; kept and let go like
  /// a scaled copy.
  SDL_Texture* Composed(SDL_Texture* raster, SDL_Texture* scaledCopy, uint64_t rasterId, int sx, int sy, int sw,
                        int sh, int w, int h, uint32_t tint, uint32_t under, uint32_t format);
  /// Once a frame, before drawing: lets go of copies not drawn lately.
  void NextFrame();

  /// Scaled copies kept, and composed ones.
  int size() const { return static_cast<int>(copies_.size()) - composed_; }
  int composed() const { return composed_; }
  long long pixels() const { return pixels_; }

  /// Largest copy kept, in pixels: larger ones are drawn directly (clipped to the view).
  static constexpr long long MAX_COPY_PIXELS = 1024 * 1024;
  /// All copies together, in pixels (4 bytes each).
  static constexpr long long MAX_PIXELS = 6 * 1024 * 1024;
  /// Frames a copy is kept without being drawn.
  static constexpr int KEEP_FRAMES = 2;

 private:
  struct Key {
    uint64_t raster;
    int sx, sy, sw, sh, w, h;
    // 0: a scaled copy; composed from 1: the raster itself, 2: its scaled copy. Then the
    // tint, the colour under it and the frame's format.
    int kind = 0;
    uint32_t tint = 0, under = 0, format = 0;
    bool operator==(const Key& o) const {
      return raster == o.raster && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w && h == o.h &&
             kind == o.kind && tint == o.tint && under == o.under && format == o.format;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
  };
  /// The copy kept under `key`, marked as used this frame; null if there is none.
  SDL_Texture* Kept(const Key& key);
  /// Whether a new copy of `px` pixels fits the caps.
  bool Fits(long long px) const;
  /// Keeps the new `copy` of `px` pixels under `key` and returns it.
  SDL_Texture* Keep(const Key& key, SDL_Texture* copy, long long px);
  /// Hashes of the keys asked for, this frame and the one before, in two fixed tables (no
  /// allocation); a collision only makes a copy a frame early.
  static constexpr size_t SEEN_SLOTS = 1024;
  /// Records `hash` as asked for this frame; true if it was asked for in the frame before.
  bool SeenBefore(size_t hash);
  std::array<std::array<uint64_t, SEEN_SLOTS>, 2> seen_{};

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  long long pixels_ = 0;
  int composed_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace eng
