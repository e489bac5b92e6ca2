#pragma once
// A picture named by resource path ("sprites/cars/ae86", with or without ".svg"/".png"),
// resolved to its file once and to its texture on the current device when drawn.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class RenderDevice;
class Texture;

class SpriteRef final {
 public:
  SpriteRef() = default;
  explicit SpriteRef(std::string_view path) { Set(path); }

  /// False, with a message naming the path, when no such picture exists.
  bool Set(std::string_view path);
  void Clear();
  bool empty() const { return file_.empty(); }
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }

  /// The texture, asking for enough detail for a draw `wantW` x `wantH` pixels; nullptr when
  /// there is no picture or it cannot be decoded.
  Texture* Get(RenderDevice& device, float wantW = 0.0f, float wantH = 0.0f);
  /// Authored size in pixels (0, 0 when unknown); loads the picture if needed.
  Vec2 NaturalSize(RenderDevice& device);

 private:
  std::string path_;
  std::string file_;
  Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
};

}  // namespace eng
