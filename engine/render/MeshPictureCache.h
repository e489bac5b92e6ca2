#pragma once
// Software drawing only. SDL's software renderer fills textured triangles pixel by pixel
// with a slow general routine. A mesh that does not change once made (a road piece) is
// instead drawn into a picture of its own, when it is drawn at the same scale and turn two
// frames in a row, and then copied from that picture (one blended copy) while the scale
// and turn stay: the camera's movement only moves the copy. The copy lands on whole pixels,
// so the mesh may sit up to half a pixel from where its triangles would have put it.
//
// This class keeps the pictures and decides when one is made or kept; the RenderDevice
// (its owner) draws them. A picture not drawn for a few frames is let go.

#include <cstdint>
#include <unordered_map>

#include "engine/render/DrawTypes.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class MeshPictureCache final {
 public:
  /// How a mesh is drawn this frame: which mesh (its id changes with every new mesh), which
  /// raster of which picture (0: vertex colours only), its tint, and the scale and turn of
  /// its map to output pixels. `extent`: the largest distance of a vertex from the first
  /// vertex, in the mesh's units, which bounds how far a change of scale or turn moves it.
  struct Look {
    uint64_t mesh = 0;
    uint64_t raster = 0;
    uint32_t tint = 0;
    float a = 1, b = 0, c = 0, d = 1;
    float extent = 0;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    /// The picture's top-left corner relative to the mesh's first vertex, in pixels.
    float dx = 0, dy = 0;
  };

  explicit MeshPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~MeshPictureCache();
  MeshPictureCache(const MeshPictureCache&) = delete;
  MeshPictureCache& operator=(const MeshPictureCache&) = delete;

  /// The kept picture of the mesh drawn with `look`, or nullptr. Marks it drawn.
  const Picture* Find(const Look& look);
  /// Records that the mesh is drawn with `look` this frame; true when it was drawn the same
  /// way in the frame before, so a picture is worth making.
  bool Steady(const Look& look);
  /// A transparent target texture of w x h pixels for the mesh's picture, or nullptr when it
  /// would be too large; the caller draws into it, then calls Keep (or Drop on failure).
  SDL_Texture* NewPicture(int w, int h);
  void Keep(const Look& look, const Picture& picture);
  void Drop(SDL_Texture* texture);
  /// Once a frame, before drawing: lets go of pictures not drawn lately.
  void NextFrame();

  int size() const { return pictures_; }
  long long pixels() const { return pixels_; }

  /// Largest picture, in pixels, and all pictures together (4 bytes a pixel).
  static constexpr long long MAX_PICTURE_PIXELS = 1536 * 1024;
  static constexpr long long MAX_PIXELS = 4 * 1024 * 1024;
  /// Frames a picture is kept without being drawn.
  static constexpr int KEEP_FRAMES = 2;
  /// How far (pixels) a change of scale or turn may move a vertex before the picture is
  /// drawn again.
  static constexpr float TOLERANCE_PX = 0.25f;

 private:
  struct Entry {
    Look look;          // as last drawn (or asked for)
    uint64_t lastFrame = 0;
    Picture picture;    // texture nullptr until made
  };
  static bool Same(const Look& x, const Look& y);

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;  // by mesh id
  int pictures_ = 0;
  long long pixels_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace eng
