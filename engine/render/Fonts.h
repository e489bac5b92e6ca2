#pragma once
// The text fonts of the process: one family that covers Latin, Cyrillic, Japanese, Korean
// and Chinese (WenQuanYi Micro Hei), then DejaVu Sans for anything it lacks; and a display
// face for titles, captions and numbers (Play Bold, Latin and Cyrillic), which falls back
// to the text family for every glyph it lacks (CJK). Files are mapped into memory once
// (only the pages read become resident), and each is opened once: its one face is set to
// the pixel size asked for, since a face per size would keep its own copy of the font's
// tables, shaping data and glyph cache. Metrics, kerning and line metrics are kept per
// size, so laying out text already seen never touches the font. Metrics work
// without a renderer (layout, measuring, tests).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/MappedFile.h"

struct _TTF_Font;
struct SDL_Surface;

namespace eng {

/// Where a glyph's ink sits relative to the pen on the baseline, and how far the pen moves.
/// Which face text asks for first; glyphs it lacks come from the text family.
enum class FontFamily : uint8_t { Text, Display };

struct GlyphMetrics {
  float advance = 0.0f;
  int inkLeft = 0;   // from the pen, pixels right
  int inkTop = 0;    // from the baseline, pixels up
  bool hasInk = false;
};

class Fonts final {
 public:
  static Fonts& Instance();
  ~Fonts();

  /// Opens the font files (once); false when no font could be opened.
  bool Load();
  bool loaded() const { return !files_.empty(); }
  int fontCount() const { return static_cast<int>(files_.size()); }
  const std::string& fontFile(int font) const { return files_[font].path; }

  /// Index of the first font with a glyph for `cp`; 0 when none has one. The display
  /// family tries the display face first, then the text fonts.
  int FontFor(char32_t cp, FontFamily family = FontFamily::Text);
  /// Index of the display face, -1 when it is not installed (display text then uses the
  /// text family alone).
  int displayFont() const { return display_; }
  /// Whether font `font` itself has a glyph for `cp`.
  bool Provides(int font, char32_t cp);
  bool ProvidedByAny(char32_t cp) { return Provides(FontFor(cp), cp); }

  /// Pixel sizes are quantised so that few sizes are opened and cached; text drawn at
  /// other sizes scales the nearest one.
  static int Bucket(float pixelSize);

  /// The font set to `px`; valid until the next call that asks for another size.
  _TTF_Font* At(int font, int px);
  const GlyphMetrics& Metrics(int font, int px, char32_t cp);
  float Kerning(int font, int px, char32_t prev, char32_t cp);
  /// Line metrics of the first font at a bucket size.
  int Ascent(int px);
  int LineSkip(int px);

  /// The glyph's ink, white with coverage as alpha, cropped to its ink; nullptr when it
  /// has none. The caller frees the surface.
  SDL_Surface* RenderGlyph(int font, int px, char32_t cp);

 private:
  Fonts() = default;
  struct File {
    std::string path;
    long faceIndex = 0;
    MappedFile data;
    _TTF_Font* ttf = nullptr;  // opened on first use, then resized
    int px = 0;                // the size it is set to
    bool broken = false;       // could not be opened (said once)
  };
  /// The font at whatever size it is set to: for what does not depend on the size.
  _TTF_Font* Face(int font);
  static uint64_t Key(int font, int px, char32_t cp) {
    return (static_cast<uint64_t>(font) << 56) | (static_cast<uint64_t>(px) << 32) | cp;
  }

  std::vector<File> files_;
  std::unordered_map<uint64_t, GlyphMetrics> metrics_;
  std::unordered_map<uint64_t, float> kerning_;  // by font, size and the pair
  std::unordered_map<int, int> ascent_, lineSkip_;  // of the first font, by size
  std::unordered_map<char32_t, int> fontFor_;
  std::unordered_map<char32_t, int> displayFor_;
  int display_ = -1;
  bool tried_ = false;
  bool ttfInit_ = false;
};

/// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes give U+FFFD.
char32_t DecodeUtf8(const char* s, size_t n, size_t& i);

}  // namespace eng
