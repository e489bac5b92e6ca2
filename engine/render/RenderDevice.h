#pragma once
// Drawing on one SDL renderer: batched triangles (SDL_RenderGeometry), clipping, the
// texture cache and the glyph atlas. The backends make one device for their renderer and
// make it current; drawables and the UI draw through RenderDevice::Current() while a
// frame is drawn. Engine-internal: game code draws through components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class CopyCache;
class MeshPictureCache;
struct SoftFrame;
struct SoftPicture;
class Texture;
class TextureCache;
class GlyphAtlas;
class TextLayout;

/// A quad that is a rectangle of the picture, as SDL copies one: size, centre and turn in
/// output pixels (y down, degrees clockwise), mirrored left to right first when asked.
struct RectQuad {
  Vec2 centre;
  float w = 0, h = 0, degrees = 0;
  bool mirrored = false;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
/// Whether the two triangles of `indices[0..5]` cover a rectangle of the picture exactly,
/// in one colour (turned and mirrored allowed; sheared, shaded or partial not).
bool AsRect(const DrawVertex* v, const int* indices, RectQuad& out);

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  /// Copies drawn from a kept scaled copy, and scaled copies made this frame.
  int keptCopies = 0;
  int scaledCopiesMade = 0;
  /// Translucent copies onto the plain cleared frame drawn as opaque copies of what they
  /// leave there (CopyCache::Composed).
  int composedCopies = 0;
  /// Meshes drawn from a kept picture, and mesh pictures made this frame.
  int keptMeshes = 0;
  int meshPicturesMade = 0;
};

class RenderDevice final {
 public:
  /// Borrows the renderer; it must outlive the device.
  explicit RenderDevice(SDL_Renderer* renderer);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// The device frames are drawn with, or nullptr (no backend).
  static RenderDevice* Current() { return current_; }
  static void SetCurrent(RenderDevice* device) { current_ = device; }
  /// Unique per device, so that cached texture pointers can tell a device went away.
  uint64_t generation() const { return generation_; }

  SDL_Renderer* sdl() const { return renderer_; }
  /// Software output: how to reach the surface the renderer draws the frame into (nullptr
  /// while it cannot be reached). Textured triangles are then filled straight into it
  /// (SoftTriangles) instead of one SDL draw command each; unset: SDL fills them.
  void SetFrameSurface(std::function<SDL_Surface*()> frame) { frameSurface_ = std::move(frame); }
  int outputWidth() const;
  int outputHeight() const;

  /// Clears the whole output, then draws inside `viewport` (the game's framing).
  void BeginFrame(const Color& clear, const PixelRect& viewport);
  void EndFrame();
  /// The frame's pixels were written without the device (straight into its surface): from
  /// now on nothing takes the frame for the plain colour it was cleared to.
  void FrameDrawnOutside() { drawCallsAtClear_ = -1; }
  const PixelRect& viewport() const { return viewport_; }
  /// Clip to a rectangle (intersected with the viewport); nullptr: the viewport.
  void SetClip(const PixelRect* rect);

  /// Queues triangles; `texture` nullptr draws vertex colours only. `steady`: false for
  /// pictures whose drawn size changes from frame to frame (particles), which are then
  /// never kept scaled.
  void Triangles(const Texture* texture, const DrawVertex* v, int vertexCount, const int* indices, int indexCount,
                 bool steady = true);
  void Quad(const Texture* texture, const DrawVertex v[4]);
  /// Software output: draws the triangles of mesh `meshId` (a new id for every new mesh) from
  /// a kept picture of them, made when the mesh is drawn at the same scale and turn
  /// (`toPixels`' linear part) two frames in a row (MeshPictureCache). `extent`: the largest
  /// distance along x or y of a vertex from the first, in mesh units; `tint`: the colour the
  /// mesh is multiplied by, as RGBA bytes. False (nothing drawn) when there is no picture to
  /// draw from: the caller draws the triangles.
  bool KeptMesh(uint64_t meshId, const Texture* texture, const Affine2D& toPixels, float extent, uint32_t tint,
                const DrawVertex* v, int vertexCount, const int* indices, int indexCount);
  void Flush();

  /// Draws laid-out text; `toPixels` maps layout pixels (y down) to output pixels.
  void Text(const TextLayout& layout, const Affine2D& toPixels, const Color& color);

  TextureCache& textures() { return *textures_; }
  /// The kept scaled copies (software output only; nullptr otherwise).
  const CopyCache* copyCache() const { return copies_.get(); }
  const MeshPictureCache* meshPictures() const { return pictures_.get(); }
  GlyphAtlas& glyphs() { return *glyphs_; }
  /// A 1x1 white texture (plain rectangles) and a soft round dot (default particle).
  Texture* white() const { return white_; }
  Texture* dot() const { return dot_; }

  const RenderStats& stats() const { return stats_; }
  /// Also forgets that the frame is still plain until the next BeginFrame.
  void ResetStats() {
    stats_ = {};
    drawCallsAtClear_ = -1;
  }

 private:
  /// `rasterId` names the picture's raster (Texture::rasterId), 0 for a texture whose
  /// pixels change under the same name (glyph pages): those are never kept scaled.
  /// `readable`: the texture's pixels can be read (Texture::readable).
  void Batch(SDL_Texture* tex, uint64_t rasterId, bool readable, const DrawVertex* v, int vertexCount,
             const int* indices, int indexCount);
  /// Queues triangles as triangles (never as copies).
  void AppendTriangles(SDL_Texture* tex, bool readable, const DrawVertex* v, int vertexCount, const int* indices,
                       int indexCount);
  /// Software output: fills the queued triangles straight into the frame, leaving to SDL
  /// the pairs it draws as rectangles. False (nothing drawn) when the frame or the texture's
  /// pixels cannot be reached, or SDL would blend them in a way not done here.
  bool FillBatch();
  /// Software output: an upright scaled or coloured copy that lies inside the clip, drawn
  /// straight into the frame as SDL draws it (SoftTriangles::BlendScaled). False (nothing drawn) when the
  /// frame or the picture's pixels cannot be reached or SDL would scale it another way.
  bool CopyScaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const RectQuad& q);
  /// The frame's pixels as SoftTriangles draws them, with the clip; false when the frame
  /// cannot be reached. Runs SDL's queue first, so what it holds lies under what is drawn.
  bool ReachFrame(SoftFrame& frame);
  /// A picture's pixels as SoftTriangles reads them; false when they cannot be read.
  static bool ReachPicture(SDL_Texture* tex, SoftPicture& picture);
  /// Draws the triangles, moved to the corner of their bounds, into a new transparent picture
  /// without blending. False when it would be too large or cannot be made.
  bool MakeMeshPicture(const Texture* texture, const DrawVertex* v, int vertexCount, const int* indices,
                       int indexCount, float& dx, float& dy, SDL_Texture*& picture, int& w, int& h);
  /// Software output: draws quads that are rectangles of the picture (upright or turned) as
  /// copies, which SDL's software renderer fills about three times faster than triangles.
  /// False (nothing drawn) unless every quad of the call qualifies, so the draw order stays
  /// as queued. Copies wholly outside the clip are skipped; upright scaled ones are copied
  /// from a kept scaled copy (CopyCache).
  bool BlitRects(SDL_Texture* tex, uint64_t rasterId, const DrawVertex* v, const int* indices, int indexCount);
  /// Software output: a tinted turned copy never kept (a particle) is tinted while it is
  /// scaled to its drawn size, without blending, and then turned and blended untinted,
  /// which SDL does with its fast blender (it tints and blends the whole turned bounds
  /// pixel by pixel otherwise). False (nothing drawn) if the tinted copy cannot be made.
  bool TurnTinted(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const RectQuad& q);
  /// Software output: the pixel format of the frame's surface while it is the target, else 0.
  uint32_t FrameFormat() const;
  /// Draws a 1:1 copy at `at` that lands on the plain cleared frame as the opaque picture of
  /// what it leaves there (CopyCache::Composed; `scaledCopy` as there), unless a copy drawn
  /// before it in the call overlaps it. False (nothing drawn) otherwise.
  bool CopyComposed(SDL_Texture* raster, SDL_Texture* scaledCopy, uint64_t rasterId, const SDL_Rect& src,
                    const SDL_FRect& at, const RectQuad& q, uint32_t format);
  /// Software output: a picture of one opaque colour is drawn as plain triangles of that
  /// colour, which SDL fills as rectangles where it can, instead of sampling the picture.
  void UniformTriangles(const Texture& texture, const DrawVertex* v, int vertexCount, const int* indices,
                        int indexCount);

  static constexpr size_t MAX_BATCH_VERTICES = 16384;

  SDL_Renderer* renderer_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  Texture* white_ = nullptr;
  Texture* dot_ = nullptr;
  PixelRect viewport_{};
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<int> slice_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchReadable_ = false;
  std::function<SDL_Surface*()> frameSurface_;  // software output only
  std::vector<RectQuad> blits_;
  std::vector<DrawVertex> tinted_;
  bool blitRects_ = false;
  std::unique_ptr<CopyCache> copies_;  // software output only
  std::unique_ptr<MeshPictureCache> pictures_;  // software output only
  PixelRect clip_{};                   // the clip in force, in output pixels
  // The frame's clear colour (0xRRGGBB), and the draw count when it was cleared: a call made
  // while the frame is still that plain colour can draw its copies as composed opaque ones.
  uint32_t clearRgb_ = 0;
  int drawCallsAtClear_ = -1;
  struct Area {
    int x0, y0, x1, y1;
  };
  std::vector<Area> drawnAreas_;  // what the copies of that call have covered so far
  RenderStats stats_;
  uint64_t generation_;
  static inline RenderDevice* current_ = nullptr;
  static inline uint64_t nextGeneration_ = 1;
};

}  // namespace eng
