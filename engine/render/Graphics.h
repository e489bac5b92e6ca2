#pragma once
// Warming the drawing caches before play, so that no picture or glyph is loaded while a
// frame is drawn. Pictures also load when a drawable using them is enabled; glyphs when
// text first uses them. Without a backend (tests of game logic) these do nothing.

#include <string_view>

namespace eng {

class Graphics final {
 public:
  /// True while a backend draws (a render device exists).
  static bool available();
  /// Loads a picture ("sprites/cars/ae86"), with detail for a draw of the given pixel size.
  static bool PreloadSprite(std::string_view path, float pixelW = 0.0f, float pixelH = 0.0f);
  /// Loads every .svg and .png below a resource folder ("sprites/cars"); returns how many.
  static int PreloadFolder(std::string_view folder);
  /// Rasterises the glyphs of `text` at a pixel size.
  static void PreloadGlyphs(std::string_view text, float pixelSize);
  /// Picture files read from disk by the current device so far.
  static int filesLoaded();
};

}  // namespace eng
