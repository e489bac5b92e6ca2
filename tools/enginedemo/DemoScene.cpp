/*
 * Builds a drawing scene once and leaves it running. BuildDemoScene places the camera, a road made
 * of Ring meshes, three moving cars, parked car art, world text and a UI layer. CarSprites
 * supplies the sprite paths that MakeCar and the parked rows draw from. After that, motion comes
 * from two places: DemoCar::Update steers each car object, carrying its shadow, trails and smoke
 * as children, and the UI callback works out its picture from the clock. Depth is set by z, with
 * larger values lying further from the camera at z -10.
 */
#include "tools/enginedemo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/UiDraw.h"

namespace enginedemo {

using namespace eng;

namespace {

// Centre line of the road. With the half width it spans 2.3 to 4.5, so a car swinging 0.4 either
// way (3.0 to 3.8) keeps its centre on the asphalt.
constexpr float ROAD_RADIUS = 3.4f;
constexpr float ROAD_HALF_WIDTH = 1.1f;

// Drives one car round the ring, swinging in and out like a drift round a post.
class DemoCar final : public Component {
 public:
  float angle = 0.0f;      // degrees round the ring
  float speed = 40.0f;     // degrees per second
  // How far the car strays from the centre line, in the same units as ROAD_RADIUS.
  float wobble = 0.4f;
  void Update() override {
    // Scaling by the frame time keeps the lap time independent of frame rate: 45 degrees per
    // second is a lap in 8 seconds. The angle is not wrapped, since sine and cosine repeat anyway.
    angle += speed * Time::deltaTime();
    // The factor 3 gives three swings per lap: at 30 degrees the radius peaks at 3.8, at 90
    // degrees it dips to 3.0.
    float r = ROAD_RADIUS + wobble * std::sin(angle * Mathf::Deg2Rad * 3.0f);
    float a = angle * Mathf::Deg2Rad;
    transform().SetLocalPosition({std::cos(a) * r, std::sin(a) * r, 0.0f});
    // The art faces +y, so along the ring is the ring angle; the nose points 20° inward.
    transform().SetLocalEulerAngles({0.0f, 0.0f, angle + 20.0f});
  }
};

// An annulus between two radii, optionally only part of the circle.
void Ring(MeshRenderer* mesh, float r0, float r1, Color c0, Color c1, int segments = 96) {
  std::vector<Vec2> pos;
  std::vector<Color> col;
  std::vector<int> tri;
  // Runs one step past the last segment, so the final pair of points lands on the first and closes
  // the ring: 96 segments make 97 pairs.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    pos.push_back({std::cos(a) * r0, std::sin(a) * r0});
    pos.push_back({std::cos(a) * r1, std::sin(a) * r1});
    col.push_back(c0);
    col.push_back(c1);
    if (i > 0) {
      // Index of the previous pair's inner point; k + 1 is its outer point, k + 2 and k + 3 the
      // current pair. For i = 1 the quad is split into 0,1,3 and 0,3,2, both counter-clockwise.
      // The order the points are pushed in above must stay inner, then outer.
      int k = (i - 1) * 2;
      tri.insert(tri.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
  }
  mesh->SetMesh(std::move(pos), std::move(tri), std::move(col));
}

std::vector<std::string> CarSprites() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const auto& root : Resources::Roots()) {
    // Passing ec makes a root without this folder an empty range instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(root) / "sprites/cars", ec)) {
      std::string stem = e.path().stem().string();
      // Shadows, markers and the crack share the folder with the cars but must not be driven or
      // parked as one.
      if (e.path().extension() != ".svg" || stem.find("shadow") != std::string::npos || stem.find("marker") != std::string::npos ||
          stem == "crack")
        continue;
      out.push_back("sprites/cars/" + stem);
    }
  }
  // The same sprite can turn up under several roots. Sorting puts equal names side by side, which
  // unique needs, and makes the choice of cars independent of directory order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Angle and speed are in degrees and degrees per second, handed to DemoCar, whose Update sets the
// car's position.
GameObject* MakeCar(const std::string& sprite, float angle, float speed, Color trailColor, bool smoke) {
  Scene& scene = Scene::Current();
  GameObject* car = scene.CreateObject("DemoCar");
  auto* drive = car->AddComponent<DemoCar>();
  drive->angle = angle;
  drive->speed = speed;
  GameObject* shadow = scene.CreateObject("Shadow", car);
  shadow->transform().SetLocalPosition({0.06f, -0.08f, 0.05f});
  auto* sh = shadow->AddComponent<SpriteRenderer>();
  // A car without its own shadow art falls back to the shared one.
  if (!sh->SetSprite(sprite + "_shadow")) sh->SetSprite("sprites/cars/shadow");
  sh->size = {0.9f, 1.8f};
  sh->color = {0, 0, 0, 0.45f};
  auto* body = car->AddComponent<SpriteRenderer>();
  body->SetSprite(sprite);
  body->size = {0.8f, 1.6f};
  // Above the smoke's order of 1, although the smoke's z lies nearer the camera.
  body->sortingOrder = 2;
  // One trail for each rear tyre: the art faces +y, so negative y is towards the tail.
  for (float side : {-0.3f, 0.3f}) {
    GameObject* tyre = scene.CreateObject("Trail", car);
    tyre->transform().SetLocalPosition({side, -0.55f, 0.1f});
    auto* trail = tyre->AddComponent<TrailRenderer>();
    trail->time = 2.5f;
    trail->minVertexDistance = 0.05f;
    trail->widthMultiplier = 0.16f;
    // The colour stays constant while the opacity falls from 0.8 through 0.6 to nothing, so marks
    // fade out rather than end abruptly.
    trail->colorGradient.SetKeys({{trailColor, 0.0f}, {trailColor, 1.0f}}, {{0.8f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}});
  }
  if (smoke) {
    GameObject* puff = scene.CreateObject("Smoke", car);
    // The body is 1.6 long, so -0.8 is exactly its rear edge.
    puff->transform().SetLocalPosition({0.0f, -0.8f, -0.05f});
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30.0f;
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSpeed = {0.3f, 0.8f};
    ps->startSize = {0.3f, 0.6f};
    ps->direction = -90.0f;
    ps->angle = 70.0f;
    ps->damping = 1.5f;
    ps->sizeOverLifetimeStart = 0.6f;
    ps->sizeOverLifetimeEnd = 2.2f;
    ps->startColor = {0.95f, 0.95f, 0.95f, 0.8f};
    ps->startColor2 = {0.8f, 0.82f, 0.85f, 0.6f};
    ps->colorOverLifetime.SetKeys({{Color::White(), 0.0f}}, {{0.9f, 0.0f}, {0.0f, 1.0f}});
    ps->sortingOrder = 1;
  }
  return car;
}

}  // namespace

// Needs a current scene; main calls it after Application::Init and before Run.
bool BuildDemoScene() {
  Scene& scene = Scene::Current();
  Graphics::PreloadFolder("sprites/cars");

  GameObject* camObj = scene.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 7.5f;
  cam->backgroundColor = {0.29f, 0.55f, 0.42f, 1.0f};
  camObj->transform().SetLocalPosition({0.0f, 0.8f, -10.0f});

  GameObject* road = scene.CreateObject("Road");
  road->transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
  Color asphalt{0.33f, 0.35f, 0.38f, 1.0f};
  Ring(road->AddComponent<MeshRenderer>(), ROAD_RADIUS - ROAD_HALF_WIDTH, ROAD_RADIUS + ROAD_HALF_WIDTH, asphalt, asphalt);
  GameObject* edges = scene.CreateObject("Edges", road);
  // Relative to the road, so the line ends up at z 4.5, just in front of the asphalt at 5.
  edges->transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
  Ring(edges->AddComponent<MeshRenderer>(), ROAD_RADIUS + ROAD_HALF_WIDTH - 0.1f, ROAD_RADIUS + ROAD_HALF_WIDTH,
       Color::White(), Color::White());
  GameObject* inner = scene.CreateObject("InnerEdge", road);
  inner->transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
  Ring(inner->AddComponent<MeshRenderer>(), ROAD_RADIUS - ROAD_HALF_WIDTH, ROAD_RADIUS - ROAD_HALF_WIDTH + 0.1f,
       Color::White(), Color::White());
  GameObject* post = scene.CreateObject("Post");
  post->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  // An inner radius of 0 turns the ring into a disc, shading from the first colour at the centre
  // to the second at the rim.
  Ring(post->AddComponent<MeshRenderer>(), 0.0f, 0.35f, {1.0f, 0.8f, 0.2f, 1.0f}, {0.9f, 0.5f, 0.1f, 1.0f}, 32);

  std::vector<std::string> cars = CarSprites();
  // Keeps the list non-empty, which cars[0] and the size() - 1 below rely on; on an empty list
  // that subtraction would wrap round.
  if (cars.empty()) cars.push_back("sprites/cars/ae86");
  MakeCar(cars[0], 0.0f, 45.0f, {0.1f, 0.1f, 0.12f, 1.0f}, true);
  // Clamped so that a short list reuses its last sprite: with two cars found, the third one takes
  // index 1. The differing speeds let cars overtake; the first gains 7 degrees per second on this
  // one and closes the 120 degree gap in about 17 seconds.
  MakeCar(cars[std::min<size_t>(1, cars.size() - 1)], 120.0f, 38.0f, {0.15f, 0.1f, 0.3f, 1.0f}, false);
  MakeCar(cars[std::min<size_t>(2, cars.size() - 1)], 240.0f, 32.0f, {0.3f, 0.1f, 0.1f, 1.0f}, true);

  // The car art, parked in rows below the ring.
  for (size_t i = 0; i < cars.size() && i < 12; ++i) {
    GameObject* parked = scene.CreateObject("Parked");
    float x = -4.5f + static_cast<float>(i % 6) * 1.8f;
    // Six to a row, the integer division picking the row: i = 7 is column 1 of row 1, at x -2.7
    // and y -8.2.
    float y = -6.0f - static_cast<float>(i / 6) * 2.2f + 0.0f;
    parked->transform().SetLocalPosition({x, y, 0.0f});
    auto* s = parked->AddComponent<SpriteRenderer>();
    s->SetSprite(cars[i]);
    s->size = {0.8f, 1.6f};
  }

  GameObject* title = scene.CreateObject("Title");
  title->transform().SetLocalPosition({0.0f, 5.6f, 0.0f});
  auto* tm = title->AddComponent<TextMesh>();
  tm->text = "ZORVAN";
  tm->size = 1.3f;
  tm->color = {1.0f, 0.95f, 0.7f, 1.0f};
  GameObject* sub = scene.CreateObject("Subtitle");
  sub->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto* st = sub->AddComponent<TextMesh>();
  st->text = "DRIFT";
  st->size = 0.5f;

  // The lambda captures nothing, so it can safely run after this function's locals are gone;
  // everything it animates follows from Time::time().
  UiDraw::AddLayer(0, [] {
    Vec2 c = UiDraw::canvasSize();
    float t = static_cast<float>(Time::time());
    // Top bar with a star counter.
    UiDraw::Rect({0.0f, c.y - 96.0f, c.x, 96.0f}, {0.07f, 0.09f, 0.14f, 0.85f});
    UiTextStyle big;
    big.fontSize = 44.0f;
    big.color = {1.0f, 0.85f, 0.3f, 1.0f};
    big.align = HAlign::Right;
    // Gains seven a second from 100: at 2.5 seconds it reads 117. The rectangle stops 32 short of
    // the canvas edge to leave a margin for the right-aligned text.
    UiDraw::Text(std::to_string(100 + static_cast<int>(t * 7.0f)) + " \xe2\x98\x85", {0.0f, c.y - 96.0f, c.x - 32.0f, 96.0f}, big);
    // A radial cooldown and a horizontal progress bar.
    UiImage disc;
    disc.rect = {32.0f, c.y - 88.0f, 80.0f, 80.0f};
    disc.color = {0.3f, 0.8f, 1.0f, 1.0f};
    disc.type = UiImageType::Filled;
    disc.fillMethod = FillMethod::Radial360;
    disc.fillOrigin = 2;
    // Wraps back to empty every 4 seconds: at 5 seconds, 1.25 becomes 0.25.
    disc.fillAmount = std::fmod(t * 0.25f, 1.0f);
    UiDraw::Image(disc);
    // A faint track in the same rectangle as the bar, showing the part not yet filled.
    UiDraw::Rect({130.0f, c.y - 60.0f, 300.0f, 24.0f}, {1, 1, 1, 0.2f});
    UiImage bar;
    bar.rect = {130.0f, c.y - 60.0f, 300.0f, 24.0f};
    bar.color = {0.4f, 1.0f, 0.5f, 1.0f};
    bar.type = UiImageType::Filled;
    bar.fillAmount = std::fmod(t * 0.2f, 1.0f);
    UiDraw::Image(bar);
    // A scrolling list inside a clip rectangle: the game's languages.
    static const char* LINES[] = {"Let's play Zorvan!", "Jouons à Zorvan !", "Lass uns Zorvan spielen!",
                                  "Giochiamo a Zorvan!", "¡Juguemos a Zorvan!", "Vamos jogar Zorvan!",
                                  "Zorvanで遊ぼう！", "Zorvan 하자!", "一起玩 Zorvan 吧！", "一起玩 Zorvan 吧！（繁體）",
                                  "Давай играть в Zorvan!", "Ayo main Zorvan!"};
    UiRect box{c.x * 0.5f - 260.0f, 180.0f, 520.0f, 220.0f};
    UiDraw::Rect(box, {0.0f, 0.0f, 0.0f, 0.45f});
    UiDraw::PushClip(box);
    UiTextStyle line;
    line.fontSize = 30.0f;
    // Wraps after one full list, 12 lines of 44 or 528 units, which takes 13.2 seconds. The 12 is
    // the length of LINES and is repeated in the loop and the row offset below, so all must change
    // together.
    float scroll = std::fmod(t * 40.0f, 12.0f * 44.0f);
    // The second copy follows the first to keep the box filled as lines move up. At the wrap its
    // first line has just reached box.y + 176, where the first copy starts again, so no jump
    // shows.
    for (int rep = 0; rep < 2; ++rep)
      for (int i = 0; i < 12; ++i) {
        float y = box.y + box.h - 44.0f * static_cast<float>(i + 1 + rep * 12) + scroll;
        UiDraw::Text(LINES[i], {box.x, y, box.w, 44.0f}, line);
      }
    // Pairs with PushClip, so the list's clip does not carry over to later drawing.
    UiDraw::PopClip();
  });
  return true;
}

}  // namespace enginedemo
