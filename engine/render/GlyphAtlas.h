#pragma once
// Rasterised glyphs of one SDL renderer, packed into atlas pages (shelf packing). A glyph
// is rendered once per font and pixel size; after that, text is quads from the atlas.
// Memory is bounded: once maxPages() pages are full, the page used longest ago is emptied
// and refilled (its glyphs are rasterised again when next drawn). Whoever batches quads
// from the pages installs a hook that draws them out first, so nothing queued ever shows
// the new content of a reused page.

#include <cstdint>
#include <functional>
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
  explicit GlyphAtlas(SDL_Renderer* renderer);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// The glyph, rasterised now if it is not in the atlas. The reference stays valid until
  /// the next call.
  const AtlasGlyph& Get(int font, int px, char32_t cp);
  SDL_Texture* page(int i) const { return pages_[i].texture; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int glyphsRasterised() const { return rasterised_; }
  /// Pages emptied for reuse so far.
  int pagesReused() const { return reused_; }

  /// A page's side in pixels (not PAGE_SIZE: the C library names its memory page so).
  /// Pages are added as text needs them: the Latin and Cyrillic text of a race fits in one
  /// 512 x 512 page (1 MB), while a CJK language may take many.
  static constexpr int PAGE_PIXELS = 512;
  /// 16 pages of 512 x 512 (16 MB): room for a few thousand glyphs at the game's sizes.
  static constexpr int DEFAULT_MAX_PAGES = 16;
  void SetMaxPages(int pages) { maxPages_ = pages < 1 ? 1 : pages; }
  int maxPages() const { return maxPages_; }
  /// Called just before a page is emptied for reuse.
  void SetBeforeReuse(std::function<void()> hook) { beforeReuse_ = std::move(hook); }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int shelfY = 0, shelfH = 0, cursorX = 0;
    uint64_t lastUse = 0;
    std::vector<uint64_t> keys;  // glyphs placed on it
  };
  bool Place(int w, int h, int& page, int& x, int& y);
  bool Fits(const Page& p, int w, int h) const;
  void Reuse(int page);

  SDL_Renderer* renderer_;
  int access_;  // pages are streaming on the software output, so their pixels can be read
  std::vector<Page> pages_;
  int current_ = -1;  // the page being filled
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::function<void()> beforeReuse_;
  uint64_t clock_ = 0;
  int maxPages_ = DEFAULT_MAX_PAGES;
  int rasterised_ = 0;
  int reused_ = 0;
};

}  // namespace eng
