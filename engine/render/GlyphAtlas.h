#pragma once
// Rasterised glyphs of one SDL renderer, packed into atlas pages (shelf packing). A glyph
// is rendered once per font and pixel size; after that, text is quads from the atlas.

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture;

struct AtlasGlyph {
  int page = -1;               // -1: no ink (spaces)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int w = 0, h = 0;            // ink size in pixels
  int inkLeft = 0, inkTop = 0; // from the pen on the baseline
};

class GlyphAtlas final {
 public:
  explicit GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  const AtlasGlyph& Get(int font, int px, char32_t cp);
  SDL_Texture* page(int i) const { return pages_[i].texture; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int glyphsRasterised() const { return rasterised_; }

  static constexpr int PAGE_SIZE = 1024;

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int shelfY = 0, shelfH = 0, cursorX = 0;
  };
  bool Place(int w, int h, int& page, int& x, int& y);

  SDL_Renderer* renderer_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int rasterised_ = 0;
};

}  // namespace eng
