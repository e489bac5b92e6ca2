/*
 * Set turns a path into a file without needing a device, and Get fetches the texture on first use
 * and keeps the pointer. The pointer counts only for the device generation it was fetched under.
 */
#include "engine/render/SpriteRef.h"

#include <cstdio>

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"

namespace eng {

bool SpriteRef::Set(std::string_view path) {
  // After a failed lookup file_ is empty, so setting the same path again searches again.
  if (path == path_ && !file_.empty()) return true;
  Clear();
  path_ = std::string(path);
  if (path.empty()) return true;
  auto file = Resources::Locate(path, {"", ".svg", ".png"});
  if (!file) {
    std::fprintf(stderr, "sprite '%s' not found (looked for .svg and .png under the asset roots)\n", path_.c_str());
    return false;
  }
  file_ = *file;
  return true;
}

void SpriteRef::Clear() {
  path_.clear();
  file_.clear();
  texture_ = nullptr;
  generation_ = 0;
}

Texture* SpriteRef::Get(RenderDevice& device, float wantW, float wantH) {
  if (file_.empty()) return nullptr;
  // A changed generation means the kept pointer is replaced before it is used; a null one is asked
  // for again on the next call.
  if (generation_ != device.generation() || !texture_) {
    texture_ = device.textures().Get(file_, wantW, wantH);
    generation_ = device.generation();
  } else if (wantW > 0.0f || wantH > 0.0f) {
    device.textures().EnsureDetail(texture_, wantW, wantH);
  }
  return texture_ && texture_->valid() ? texture_ : nullptr;
}

Vec2 SpriteRef::NaturalSize(RenderDevice& device) {
  Texture* t = Get(device);
  return t ? t->naturalSize() : Vec2{};
}

}  // namespace eng
