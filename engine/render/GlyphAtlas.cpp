#include "engine/render/GlyphAtlas.h"

#include <SDL.h>

#include <vector>

#include "engine/render/Fonts.h"

namespace eng {

GlyphAtlas::~GlyphAtlas() {
  for (auto& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  constexpr int PAD = 1;  // keeps neighbours out of linear filtering
  if (w + PAD > PAGE_SIZE || h + PAD > PAGE_SIZE) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pages_.empty()) {
      Page& p = pages_.back();
      if (p.cursorX + w + PAD > PAGE_SIZE) {
        p.shelfY += p.shelfH;
        p.shelfH = 0;
        p.cursorX = 0;
      }
      if (p.shelfY + h + PAD <= PAGE_SIZE) {
        page = static_cast<int>(pages_.size()) - 1;
        x = p.cursorX;
        y = p.shelfY;
        p.cursorX += w + PAD;
        if (h + PAD > p.shelfH) p.shelfH = h + PAD;
        return true;
      }
    }
    Page fresh;
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PAGE_SIZE, PAGE_SIZE);
    if (!fresh.texture) return false;
    SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
    std::vector<uint32_t> clear(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0x00FFFFFFu);
    SDL_UpdateTexture(fresh.texture, nullptr, clear.data(), PAGE_SIZE * 4);
    pages_.push_back(fresh);
  }
  return false;
}

const AtlasGlyph& GlyphAtlas::Get(int font, int px, char32_t cp) {
  uint64_t key = (static_cast<uint64_t>(font) << 56) | (static_cast<uint64_t>(px) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  Fonts& fonts = Fonts::Instance();
  const GlyphMetrics& m = fonts.Metrics(font, px, cp);
  if (SDL_Surface* s = m.hasInk ? fonts.RenderGlyph(font, px, cp) : nullptr) {
    int page = 0, x = 0, y = 0;
    if (Place(s->w, s->h, page, x, y)) {
      SDL_Rect r{x, y, s->w, s->h};
      SDL_UpdateTexture(pages_[page].texture, &r, s->pixels, s->pitch);
      constexpr float inv = 1.0f / PAGE_SIZE;
      g.page = page;
      g.u0 = x * inv;
      g.v0 = y * inv;
      g.u1 = (x + s->w) * inv;
      g.v1 = (y + s->h) * inv;
      g.w = s->w;
      g.h = s->h;
      g.inkLeft = m.inkLeft;
      g.inkTop = m.inkTop;
      ++rasterised_;
    }
    SDL_FreeSurface(s);
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
