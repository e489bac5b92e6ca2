/*
 * Glyphs are rasterised on first request and packed left to right on shelves in square texture
 * pages. Get looks a glyph up by font, size and code point; on a miss it has Fonts render the ink,
 * Place finds a spot, and the pixels are copied there. Place opens pages up to the limit and then
 * has Reuse empty the one with the oldest clock stamp. A page's key list and the glyph map must
 * stay in step, since Reuse finds the entries to forget through that list.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL.h>

#include <vector>

#include "engine/render/Fonts.h"

namespace eng {

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer), access_(SDL_TEXTUREACCESS_STATIC) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
    access_ = SDL_TEXTUREACCESS_STREAMING;
}

GlyphAtlas::~GlyphAtlas() {
  for (auto& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
}

namespace {
constexpr int PAD = 1;  // keeps neighbours out of linear filtering

void ClearPage(SDL_Texture* t) {
  // Transparent white rather than transparent black, so filtering at a glyph's edge blends only
  // alpha and does not darken the white ink.
  std::vector<uint32_t> clear(static_cast<size_t>(GlyphAtlas::PAGE_PIXELS) * GlyphAtlas::PAGE_PIXELS, 0x00FFFFFFu);
  SDL_UpdateTexture(t, nullptr, clear.data(), GlyphAtlas::PAGE_PIXELS * 4);
}
}  // namespace

// Makes the same shelf break as Place without changing the page. With cursorX 500 and w 20, 500 +
// 20 + 1 passes 512, so the height is tested from the next shelf.
bool GlyphAtlas::Fits(const Page& p, int w, int h) const {
  int y = p.shelfY, x = p.cursorX;
  if (x + w + PAD > PAGE_PIXELS) y += p.shelfH;
  return y + h + PAD <= PAGE_PIXELS;
}

void GlyphAtlas::Reuse(int page) {
  // The hook must run while the old pixels and map entries are still there, because queued quads
  // refer to them.
  if (beforeReuse_) beforeReuse_();
  Page& p = pages_[static_cast<size_t>(page)];
  for (uint64_t key : p.keys) glyphs_.erase(key);
  p.keys.clear();
  p.shelfY = p.shelfH = p.cursorX = 0;
  ClearPage(p.texture);
  ++reused_;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  // With the padding, the largest side that fits is 511; anything bigger is refused before a page
  // is opened or emptied for it.
  if (w + PAD > PAGE_PIXELS || h + PAD > PAGE_PIXELS) return false;
  if (current_ < 0 || !Fits(pages_[static_cast<size_t>(current_)], w, h)) {
    if (static_cast<int>(pages_.size()) < maxPages_) {
      Page fresh;
      fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access_, PAGE_PIXELS, PAGE_PIXELS);
      if (!fresh.texture) return false;
      SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
      ClearPage(fresh.texture);
      pages_.push_back(std::move(fresh));
      current_ = static_cast<int>(pages_.size()) - 1;
    } else {
      int oldest = 0;
      for (int i = 1; i < static_cast<int>(pages_.size()); ++i)
        if (pages_[static_cast<size_t>(i)].lastUse < pages_[static_cast<size_t>(oldest)].lastUse) oldest = i;
      Reuse(oldest);
      current_ = oldest;
    }
  }
  Page& p = pages_[static_cast<size_t>(current_)];
  if (p.cursorX + w + PAD > PAGE_PIXELS) {
    p.shelfY += p.shelfH;
    p.shelfH = 0;
    p.cursorX = 0;
  }
  page = current_;
  x = p.cursorX;
  y = p.shelfY;
  p.cursorX += w + PAD;
  // The tallest glyph so far sets the shelf's height, which is how far the next shelf moves down.
  if (h + PAD > p.shelfH) p.shelfH = h + PAD;
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(int font, int px, char32_t cp) {
  // The font takes the top byte, the size the bits from 32 up and the code point the low 32.
  uint64_t key = (static_cast<uint64_t>(font) << 56) | (static_cast<uint64_t>(px) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    if (it->second.page >= 0) pages_[static_cast<size_t>(it->second.page)].lastUse = ++clock_;
    return it->second;
  }
  AtlasGlyph g;
  Fonts& fonts = Fonts::Instance();
  const GlyphMetrics& m = fonts.Metrics(font, px, cp);
  if (SDL_Surface* s = m.hasInk ? fonts.RenderGlyph(font, px, cp) : nullptr) {
    int page = 0, x = 0, y = 0;
    if (Place(s->w, s->h, page, x, y)) {
      SDL_Rect r{x, y, s->w, s->h};
      SDL_UpdateTexture(pages_[page].texture, &r, s->pixels, s->pitch);
      constexpr float inv = 1.0f / PAGE_PIXELS;
      g.page = page;
      g.u0 = x * inv;
      g.v0 = y * inv;
      g.u1 = (x + s->w) * inv;
      g.v1 = (y + s->h) * inv;
      g.w = s->w;
      g.h = s->h;
      g.inkLeft = m.inkLeft;
      g.inkTop = m.inkTop;
      pages_[static_cast<size_t>(page)].keys.push_back(key);
      pages_[static_cast<size_t>(page)].lastUse = ++clock_;
      ++rasterised_;
    }
    SDL_FreeSurface(s);
  }
  // Glyphs without ink are stored too, with page -1, so asking again ends at the lookup.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
