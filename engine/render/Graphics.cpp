/*
 * Fills the current render device's texture and glyph caches ahead of drawing. Each call looks the
 * device up afresh and gives false, 0 or no effect when there is none. Pictures go through
 * SpriteRef or the texture cache, glyphs through a text layout and then the atlas.
 */
#include "engine/render/Graphics.h"

#include <filesystem>
#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"

namespace eng {

bool Graphics::available() { return RenderDevice::Current() != nullptr; }

bool Graphics::PreloadSprite(std::string_view path, float pixelW, float pixelH) {
  RenderDevice* dev = RenderDevice::Current();
  if (!dev) return false;
  SpriteRef ref;
  if (!ref.Set(path)) return false;
  return ref.Get(*dev, pixelW, pixelH) != nullptr;
}

int Graphics::PreloadFolder(std::string_view folder) {
  RenderDevice* dev = RenderDevice::Current();
  // Any ".." in the folder gives 0, even inside a name such as "a..b".
  if (!dev || folder.find("..") != std::string_view::npos) return 0;
  namespace fs = std::filesystem;
  int n = 0;
  for (const auto& root : Resources::Roots()) {
    std::error_code ec;
    fs::path dir = fs::path(root) / std::string(folder);
    // A root without this folder is skipped, and the other roots are still searched.
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string ext = it->path().extension().string();
      if (ext != ".svg" && ext != ".png") continue;
      // Only pictures that turn out valid are counted. The extension test is case-sensitive, so
      // ".PNG" is passed over, and a file present under two roots counts twice.
      if (dev->textures().Get(it->path().string())->valid()) ++n;
    }
  }
  return n;
}

void Graphics::PreloadGlyphs(std::string_view text, float pixelSize) {
  RenderDevice* dev = RenderDevice::Current();
  if (!dev) return;
  TextLayout layout;
  TextLayoutParams p;
  p.pixelSize = pixelSize;
  layout.Build(text, p);
  // The layout picks the font and size bucket of each glyph, which form the atlas key; Get is
  // called only for its effect of rasterising.
  for (const PlacedGlyph& g : layout.glyphs()) dev->glyphs().Get(g.font, g.bucket, g.cp);
}

int Graphics::filesLoaded() {
  RenderDevice* dev = RenderDevice::Current();
  return dev ? dev->textures().filesLoaded() : 0;
}

}  // namespace eng
