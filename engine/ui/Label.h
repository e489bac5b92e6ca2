#pragma once
// A text label: UTF-8 text in one of the game's two faces (all twelve languages), size, colour,
// alignment, wrapping at the rectangle's width, explicit line breaks, an outline or a
// shadow for contrast over the race, and best fit: with `bestFit` the size shrinks (down to
// `minSize`) until the text fits the rectangle, for long translations. The size the text is
// drawn at is kept for the --dump-ui report and for tests.
//
// Layout is redone only when the text, the size or the rectangle changes.

#include <string>
#include <string_view>

#include "engine/render/Fonts.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class TextEffect { None, Outline, Shadow };

class Label final : public Graphic {
 public:
  /// Display: titles, captions and numbers; Text: running text. Glyphs the display face
  /// lacks (CJK) come from the text family.
  FontFamily family = FontFamily::Text;
  float fontSize = 32.0f;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  float minSize = 12.0f;
  TextEffect effect = TextEffect::None;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
  /// Outline thickness, or the shadow's offset (x right, y down), in canvas units.
  Vec2 effectDistance{2.0f, 2.0f};

  Label() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  /// The font size the text is drawn at after best fit.
  float drawnFontSize();
  /// Width and height of the laid-out text at the drawn size, canvas units.
  Vec2 drawnSize();

  void Draw(const Color& tint) override;
  void Read(const Fields& f) override;

 private:
  void Fit();
  std::string text_;
  // What the fit was computed for.
  std::string fitText_;
  float fitW_ = -1.0f, fitH_ = -1.0f, fitSize_ = -1.0f;
  FontFamily fitFamily_ = FontFamily::Text;
  float drawnSize_ = 0.0f;
  Vec2 drawnExtent_;
  bool fitWrap_ = true;
};

}  // namespace eng
