#pragma once
// Lines of text laid out in pixels: explicit line breaks, word wrapping at a width (CJK
// text wraps between characters), horizontal alignment of the lines and the anchoring of
// the block. The result is a list of pen positions that a renderer turns into glyph quads.
// A TextLayout reuses its buffers, so laying out every frame does not allocate once warm.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Fonts.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// One glyph: the pen on the baseline, in layout pixels (y down from the anchor).
struct PlacedGlyph {
  char32_t cp = 0;
  uint8_t font = 0;
  int bucket = 0;  // pixel size the glyph is rasterised at
  float x = 0.0f, baseline = 0.0f;
};

struct TextLayoutParams {
  float pixelSize = 32.0f;   // em size
  float maxWidth = 0.0f;     // wrap width in pixels; 0: no wrapping
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  float lineSpacing = 1.0f;  // multiple of the font's line skip
  FontFamily family = FontFamily::Text;
};

class TextLayout final {
 public:
  /// Lays out UTF-8 text. The anchor (0, 0) is the block's left, centre or right edge and
  /// its top, middle or bottom, by the alignment.
  void Build(std::string_view text, const TextLayoutParams& params);

  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  /// Scale from the rasterised bucket size to the requested size.
  float scale() const { return scale_; }
  float width() const { return width_; }
  float height() const { return height_; }
  int lineCount() const { return lineCount_; }
  /// Top-left of the block relative to the anchor.
  float left() const { return left_; }
  float top() const { return top_; }

 private:
  struct Line {
    int begin = 0, end = 0;
    float width = 0.0f;
  };
  std::vector<char32_t> cps_;
  std::vector<uint8_t> fonts_;
  std::vector<float> advances_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> glyphs_;
  float scale_ = 1.0f, width_ = 0.0f, height_ = 0.0f, left_ = 0.0f, top_ = 0.0f;
  int lineCount_ = 0;
};

}  // namespace eng
