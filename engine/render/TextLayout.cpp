/*
 * Turns UTF-8 text into pen positions: decodes it to code points, measures each one, fills lines
 * greedily and then places the block around the anchor. The font and advance arrays run parallel
 * to the code points, and lines are index ranges into them, so the steps must run in this order.
 * Build clears the previous result first, so one object holds only the latest layout.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Fonts.h"

namespace eng {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Closing punctuation stays on the line of the character before it.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A:
    case 0xFF1B: case 0x300D: case 0x300F: case 0xFF09: case '!': case '?': case '.': case ',':
      return true;
    default:
      return false;
  }
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextLayoutParams& p) {
  Fonts& fonts = Fonts::Instance();
  fonts.Load();
  cps_.clear();
  fonts_.clear();
  advances_.clear();
  lines_.clear();
  glyphs_.clear();
  width_ = height_ = left_ = top_ = 0.0f;
  lineCount_ = 0;

  int bucket = Fonts::Bucket(p.pixelSize);
  scale_ = p.pixelSize / static_cast<float>(bucket);
  // Without fonts the layout stays empty: no glyphs, zero size and zero lines.
  if (!fonts.loaded()) return;

  for (size_t i = 0; i < text.size();) {
    char32_t c = DecodeUtf8(text.data(), text.size(), i);
    if (c == '\r') continue;
    if (c == '\t') c = ' ';
    if (c != '\n' && c < 0x20) continue;
    cps_.push_back(c);
  }
  const int n = static_cast<int>(cps_.size());
  for (int i = 0; i < n; ++i) {
    char32_t c = cps_[i];
    if (c == '\n') {
      // A newline takes a placeholder entry so that all three arrays keep the same indices.
      fonts_.push_back(0);
      advances_.push_back(0.0f);
      continue;
    }
    int f = fonts.FontFor(c, p.family);
    float adv = fonts.Metrics(f, bucket, c).advance;
    if (i > 0 && cps_[i - 1] != '\n' && fonts_.back() == f) adv += fonts.Kerning(f, bucket, cps_[i - 1], c);
    fonts_.push_back(static_cast<uint8_t>(f));
    advances_.push_back(adv * scale_);
  }

  // Greedy line filling.
  auto trimmedWidth = [&](int b, int e) {
    float w = 0.0f;
    int last = e;
    while (last > b && IsSpace(cps_[last - 1])) --last;
    for (int k = b; k < last; ++k) w += advances_[k];
    return w;
  };
  int lineStart = 0;
  float lineW = 0.0f;
  int breakAt = -1;  // index where the next line may start
  // The loop runs one step past the end so that i == n closes the last line. Text ending in a
  // newline therefore gets an empty line after it, and empty text counts as one line.
  for (int i = 0; i <= n; ++i) {
    if (i == n || cps_[i] == '\n') {
      lines_.push_back({lineStart, i, trimmedWidth(lineStart, i)});
      lineStart = i + 1;
      lineW = 0.0f;
      breakAt = -1;
      continue;
    }
    char32_t c = cps_[i];
    if (i > lineStart && !NoBreakBefore(c) && (BreaksAnywhere(c) || (IsSpace(cps_[i - 1]) && !IsSpace(c))))
      breakAt = i;
    if (i > lineStart && BreaksAnywhere(cps_[i - 1]) && !NoBreakBefore(c) && !IsSpace(c)) breakAt = i;
    lineW += advances_[i];
    if (p.maxWidth > 0.0f && lineW > p.maxWidth && !IsSpace(c) && i > lineStart) {
      // Cut at the last break seen, or before this character when a word alone is too wide. With
      // "ab cd", 10 pixels per character and a width of 40, d overflows at 50, breakAt is 3, and
      // the new line starts at c with lineW 20.
      int cut = breakAt > lineStart ? breakAt : i;
      lines_.push_back({lineStart, cut, trimmedWidth(lineStart, cut)});
      lineStart = cut;
      while (lineStart < i && IsSpace(cps_[lineStart])) ++lineStart;
      lineW = 0.0f;
      for (int k = lineStart; k <= i; ++k) lineW += advances_[k];
      breakAt = -1;
    }
  }

  float ascent = static_cast<float>(fonts.Ascent(bucket)) * scale_;
  float skip = static_cast<float>(fonts.LineSkip(bucket)) * scale_;
  float step = skip * p.lineSpacing;
  lineCount_ = static_cast<int>(lines_.size());
  for (const Line& l : lines_) width_ = std::max(width_, l.width);
  // The first line takes a full skip and each further one a step: with skip 40 and spacing 1.5,
  // three lines give 40 + 60 * 2 = 160.
  height_ = lineCount_ > 0 ? skip + step * static_cast<float>(lineCount_ - 1) : 0.0f;
  left_ = p.align == HAlign::Left ? 0.0f : p.align == HAlign::Center ? -width_ * 0.5f : -width_;
  top_ = p.valign == VAlign::Top ? 0.0f : p.valign == VAlign::Middle ? -height_ * 0.5f : -height_;

  for (int li = 0; li < lineCount_; ++li) {
    const Line& l = lines_[li];
    float x = left_ + (p.align == HAlign::Left     ? 0.0f
                       : p.align == HAlign::Center ? (width_ - l.width) * 0.5f
                                                   : width_ - l.width);
    float baseline = top_ + ascent + step * static_cast<float>(li);
    for (int k = l.begin; k < l.end; ++k) {
      char32_t c = cps_[k];
      if (!IsSpace(c)) glyphs_.push_back({c, fonts_[k], bucket, x, baseline});
      x += advances_[k];
    }
  }
}

}  // namespace eng
