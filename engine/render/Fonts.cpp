/*
 * Finds and opens the fonts that text is drawn with, picks a font for a character, and supplies
 * glyph measurements and bitmaps. Load fills the file list once. Face opens a font on first use
 * and At switches it to the wanted pixel size, which the measuring and rendering methods rely on.
 * Results are cached by size, so a repeated measurement need not switch the open font back and
 * forth.
 */
#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/platform/MappedFile.h"
#include "engine/resources/Resources.h"

namespace eng {

namespace {

// The path is borrowed, so the string behind it must outlive the candidate.
struct Candidate {
  const char* path;
  long face;
};

// The game's own font, if it ships one, comes first.
constexpr Candidate SYSTEM_FONTS[] = {
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};

// The display face: the game's own if it ships one, else the installed Play Bold.
constexpr const char* SYSTEM_DISPLAY_FONT = "/usr/share/fonts/truetype/play/Play-Bold.ttf";

// The size a font is opened at, before the first text asks for its own.
constexpr int FIRST_PX = 16;

// Far above any font collection installed, far below what would exhaust memory.
constexpr size_t MAX_FILE_BYTES = 64u << 20;

// Font collections are megabytes, of which a game in one language reads a few pages (the
// tables and the glyphs it draws): mapped, only those pages become resident.
bool ReadFile(const std::string& path, MappedFile& data) {
  std::optional<MappedFile> mapped = MappedFile::Open(path, nullptr, MAX_FILE_BYTES);
  if (!mapped) return false;
  data = std::move(*mapped);
  return true;
}

}  // namespace

// Reads one code point and moves i past it; i must be below n on entry. A stray or cut-off
// sequence yields U+FFFD and moves i by a single byte, so decoding picks up again at the very next
// byte.
char32_t DecodeUtf8(const char* s, size_t n, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  // The mask strips the length bits of the first byte. For C3 A9, extra is 1 and the mask 0x1F,
  // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // The length test comes first, so text that ends inside a sequence is not read past its end.
    if (i + k >= n || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

Fonts& Fonts::Instance() {
  static Fonts fonts;
  return fonts;
}

Fonts::~Fonts() {
  // Open fonts still read from the mapped data in files_, so they are closed here, before the
  // members are destroyed. SDL_ttf is shut down only if Load started it.
  for (auto& f : files_)
    if (f.ttf) TTF_CloseFont(f.ttf);
  if (ttfInit_) TTF_Quit();
}

bool Fonts::Load() {
  if (tried_) return loaded();
  // Set before the work, so a failed attempt is remembered too and is not repeated for each text.
  tried_ = true;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "text: SDL_ttf cannot start (%s)\n", TTF_GetError());
      return false;
    }
    ttfInit_ = true;
  }
  std::vector<Candidate> candidates;
  // Declared out here because the candidate keeps a pointer into this string, which must last
  // until the loop below is done.
  std::string own;
  if (auto f = Resources::Locate("fonts/game", {".ttf", ".otf", ".ttc"})) {
    own = *f;
    candidates.push_back({own.c_str(), 0});
  }
  for (const auto& c : SYSTEM_FONTS) candidates.push_back(c);
  for (const auto& c : candidates) {
    File f;
    if (!ReadFile(c.path, f.data)) continue;
    f.path = c.path;
    f.faceIndex = c.face;
    files_.push_back(std::move(f));
    // Opening the font right away proves it usable. One that fails is dropped, so font indices
    // refer to fonts that did open.
    if (!At(static_cast<int>(files_.size()) - 1, 16)) files_.pop_back();
  }
  // The display face goes after the text fonts, so text font indices do not depend on it.
  if (!files_.empty()) {
    std::string display = SYSTEM_DISPLAY_FONT;
    if (auto f = Resources::Locate("fonts/display", {".ttf", ".otf"})) display = *f;
    File f;
    if (ReadFile(display, f.data)) {
      f.path = display;
      files_.push_back(std::move(f));
      display_ = static_cast<int>(files_.size()) - 1;
      if (!At(display_, 16)) {
        files_.pop_back();
        display_ = -1;
      }
    }
  }
  if (files_.empty()) std::fprintf(stderr, "text: no font found (install fonts-wqy-microhei)\n");
  return loaded();
}

// Rounds sizes up to ever coarser steps, so that slightly different sizes share glyphs: 25 becomes
// 26, 50 becomes 52 and 100 becomes 104. Anything above 192 is held at 192, which also keeps the
// size within the 8 bits that Kerning gives it.
int Fonts::Bucket(float pixelSize) {
  int px = static_cast<int>(std::lround(std::max(1.0f, pixelSize)));
  if (px <= 24) return px;
  if (px <= 48) return (px + 1) / 2 * 2;
  if (px <= 96) return (px + 3) / 4 * 4;
  if (px <= 192) return (px + 7) / 8 * 8;
  return 192;
}

_TTF_Font* Fonts::Face(int font) {
  if (font < 0 || font >= fontCount()) return nullptr;
  File& f = files_[font];
  // A font that failed once stays marked as broken, so the error is printed once and the file is
  // not tried again.
  if (f.ttf || f.broken) return f.ttf;
  SDL_RWops* rw = SDL_RWFromConstMem(f.data.data(), static_cast<int>(f.data.size()));
  // The 1 hands rw to SDL_ttf, which frees it. The font bytes are not copied, so f.data must stay
  // mapped as long as the font is open.
  f.ttf = rw ? TTF_OpenFontIndexRW(rw, 1, FIRST_PX, f.faceIndex) : nullptr;
  if (!f.ttf) {
    std::fprintf(stderr, "text: font %s cannot be opened (%s)\n", f.path.c_str(), TTF_GetError());
    f.broken = true;
    return nullptr;
  }
  TTF_SetFontHinting(f.ttf, TTF_HINTING_LIGHT);
  f.px = FIRST_PX;
  return f.ttf;
}

_TTF_Font* Fonts::At(int font, int px) {
  TTF_Font* ttf = Face(font);
  if (!ttf) return nullptr;
  File& f = files_[font];
  // One open font serves all sizes, so f.px records the current one and the switch is skipped when
  // it already matches.
  if (f.px != px) {
    if (TTF_SetFontSize(ttf, px) != 0) {
      std::fprintf(stderr, "text: font %s cannot be set to %d pixels (%s)\n", f.path.c_str(), px, TTF_GetError());
      return nullptr;
    }
    f.px = px;
  }
  return ttf;
}

bool Fonts::Provides(int font, char32_t cp) {
  TTF_Font* f = Face(font);
  return f && TTF_GlyphIsProvided32(f, cp) != 0;
}

// Returns the index of the font to draw cp with. The display family tries its own face and then
// falls back to the text fonts, where the first in list order that has the glyph wins. If none has
// it the answer is 0, and that is cached like any other.
int Fonts::FontFor(char32_t cp, FontFamily family) {
  if (family == FontFamily::Display && display_ >= 0) {
    auto it = displayFor_.find(cp);
    if (it != displayFor_.end()) return it->second;
    // Asking for the Text family skips this branch, so the call nests one level at most.
    int found = Provides(display_, cp) ? display_ : FontFor(cp, FontFamily::Text);
    displayFor_.emplace(cp, found);
    return found;
  }
  auto it = fontFor_.find(cp);
  if (it != fontFor_.end()) return it->second;
  int found = 0;
  for (int i = 0; i < fontCount(); ++i)
    if (i != display_ && Provides(i, cp)) {
      found = i;
      break;
    }
  fontFor_.emplace(cp, found);
  return found;
}

// Failures are cached as well: if the font or glyph cannot be measured, the default metrics are
// stored and returned from then on.
const GlyphMetrics& Fonts::Metrics(int font, int px, char32_t cp) {
  uint64_t key = Key(font, px, cp);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  GlyphMetrics m;
  if (TTF_Font* f = At(font, px)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
      m.advance = static_cast<float>(adv);
      m.inkLeft = minx;
      m.inkTop = maxy;
      // A space has an advance but an empty box, so it counts as having no ink.
      m.hasInk = maxx > minx && maxy > miny;
    }
  }
  return metrics_.emplace(key, m).first->second;
}

float Fonts::Kerning(int font, int px, char32_t prev, char32_t cp) {
  // Code points fit in 21 bits, sizes in 8 (at most 192), fonts in the rest.
  uint64_t key = (static_cast<uint64_t>(font) << 50) | (static_cast<uint64_t>(px) << 42) |
                 (static_cast<uint64_t>(prev) << 21) | cp;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  TTF_Font* f = At(font, px);
  // The order of the pair matters, both here and in the key: "AV" and "VA" are separate entries.
  float k = f ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp)) : 0.0f;
  kerning_.emplace(key, k);
  return k;
}

// Taken from font 0 whichever font supplies the glyphs, so mixed text shares one baseline. Without
// a font the pixel size stands in, uncached, so a real value can replace it later.
int Fonts::Ascent(int px) {
  auto it = ascent_.find(px);
  if (it != ascent_.end()) return it->second;
  TTF_Font* f = At(0, px);
  int a = f ? TTF_FontAscent(f) : px;
  if (f) ascent_.emplace(px, a);
  return a;
}

int Fonts::LineSkip(int px) {
  auto it = lineSkip_.find(px);
  if (it != lineSkip_.end()) return it->second;
  TTF_Font* f = At(0, px);
  int skip = f ? TTF_FontLineSkip(f) : px;
  if (f) lineSkip_.emplace(px, skip);
  return skip;
}

// The caller owns the returned surface and must free it. The result is null when the font is
// unavailable, a step fails or the glyph has no visible pixel.
SDL_Surface* Fonts::RenderGlyph(int font, int px, char32_t cp) {
  TTF_Font* f = At(font, px);
  if (!f) return nullptr;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? s
                          : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Also right when the conversion failed: argb is then null, and the original is still freed.
  if (argb != s) SDL_FreeSurface(s);
  if (!argb) return nullptr;
  // Crop to the ink: the bitmap's placement comes from the glyph metrics.
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  SDL_UnlockSurface(argb);
  // x1 is still -1 when no pixel had any alpha, as with a space.
  if (x1 < 0) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  // The bounds are inclusive: ink from column 2 to column 5 is 5 - 2 + 1 = 4 pixels wide.
  SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (crop) {
    SDL_Rect src{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Copies alpha and colour unchanged; blending onto the empty surface would darken the soft
    // edges.
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(argb, &src, crop, nullptr);
  }
  SDL_FreeSurface(argb);
  return crop;
}

}  // namespace eng
