#include "game/track/RoadLook.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
constexpr float DEG = 0.017453292f;
constexpr float SEAM_OVERLAP = 0.12f;

float R(float v) { return std::round(v * 10000.0f) / 10000.0f; }
json V3(float x, float y, float z = 0) { return json::array({R(x), R(y), R(z)}); }
json V2(float x, float y) { return json::array({R(x), R(y)}); }

json Sprite(const std::string& sprite, float w, float h, int order = 0) {
  return json{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"size", V2(w, h)}, {"sortingOrder", order}};
}

json Node(const std::string& name, float x, float y, float z, json components,
          json children = json::array()) {
  json n{{"name", name}, {"position", V3(x, y, z)}, {"components", std::move(components)}};
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

const char* SurfaceName(RoadLook::Surface s) {
  switch (s) {
    case RoadLook::Surface::SAND: return "sand";
    case RoadLook::Surface::ICE: return "ice";
    default: return "normal";
  }
}

// Centre-line point of an arc at turn t (degrees), `off` to the right, in the piece frame.
void ArcPoint(const RoadLook::PieceLook& a, float t, float off, float& x, float& y) {
  float s = a.clockwise ? 1.0f : -1.0f;
  float rr = a.radius - s * off;
  x = s * (a.radius - rr * std::cos(t * DEG));
  y = rr * std::sin(t * DEG);
}

struct MeshBuilder {
  json vertices = json::array(), uvs = json::array(), triangles = json::array();
  int count = 0;
  // Adds the pair of border points of one cross-section; joins it to the previous pair.
  void Pair(float lx, float ly, float rx, float ry, float v, bool join) {
    vertices.push_back(V2(lx, ly));
    vertices.push_back(V2(rx, ry));
    uvs.push_back(V2(0, v));
    uvs.push_back(V2(1, v));
    count += 2;
    if (join) {
      int a = count - 4;
      triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
};
}  // namespace

json RoadLook::RoadPieceSprites(const PieceLook& look) {
  const float len = look.straight ? look.length : look.radius * look.degrees * DEG;
  MeshBuilder mesh;
  // The texture repeats every TILE_LENGTH along the road; split the piece where a repeat
  // starts so that every part maps into one copy of the picture.
  float s = 0;
  while (s < len - 1e-4f) {
    float tileStart = std::floor((look.phase + s) / TILE_LENGTH + 1e-4f) * TILE_LENGTH - look.phase;
    float end = std::min(len, tileStart + TILE_LENGTH);
    if (end - s < 1e-4f) end = std::min(len, end + TILE_LENGTH);
    float v0 = (s - tileStart) / TILE_LENGTH;
    int steps = look.straight ? 1 : std::max(1, static_cast<int>(std::ceil((end - s) / (look.radius * 5.0f * DEG))));
    for (int k = 0; k <= steps; ++k) {
      float at = s + (end - s) * static_cast<float>(k) / static_cast<float>(steps);
      const float v = v0 + (at - s) / TILE_LENGTH;
      // Each part reaches a little back over the one before, so that no seam of background
      // shows between them when they are rasterised.
      if (k == 0 && (s > 0 || look.phase > 0)) at -= SEAM_OVERLAP;
      float w = look.widthIn + (look.widthOut - look.widthIn) * (len > 0 ? at / len : 0);
      float lx, ly, rx, ry;
      if (look.straight) {
        lx = -w * 0.5f, ly = at, rx = w * 0.5f, ry = at;
      } else {
        float t = at / (look.radius * DEG);
        ArcPoint(look, t, -w * 0.5f, lx, ly);
        ArcPoint(look, t, w * 0.5f, rx, ry);
      }
      mesh.Pair(lx, ly, rx, ry, v, k > 0);
    }
    s = end;
  }
  bool narrow = look.widthIn < 3.0f && look.widthOut < 3.0f;
  std::string texture = std::string("sprites/road/road_") + SurfaceName(look.surface) + (narrow ? "_narrow" : "") + ".png";
  json renderer{{"type", "MeshRenderer"},
                {"texture", texture},
                {"vertices", std::move(mesh.vertices)},
                {"uvs", std::move(mesh.uvs)},
                {"triangles", std::move(mesh.triangles)}};
  float z = look.below ? ROAD_BELOW_Z : ROAD_Z;
  return Node("imgLoads", 0, 0, 0, json::array(), json::array({Node("road", 0, 0, z, json::array({renderer}))}));
}

json RoadLook::TowingPost(const std::string& path, float x, float y, bool clockwise) {
  json widget{{"type", "TowingWidget"},
              {"isClockwise", clockwise},
              {"imgTop", {{"ref", path + "/imgTop"}}},
              {"imgActive", {{"ref", path + "/imgActive"}}},
              {"imgDeactive", {{"ref", path + "/imgDeactive"}}}};
  json active = Node("imgActive", 0, 0, 0, json::array({Sprite("sprites/posts/post_active.svg", 1.0f, 1.0f, 2)}));
  json passed = Node("imgDeactive", 0, 0, 0, json::array({Sprite("sprites/posts/post_passed.svg", 1.0f, 1.0f, 2)}));
  json held = Node("imgTop", 0, 0, -0.01f, json::array({Sprite("sprites/posts/post_held.svg", 1.0f, 1.0f, 3)}));
  passed["active"] = false;
  held["active"] = false;
  return Node("towing", x, y, 0, json::array({widget}), json::array({active, passed, held}));
}

json RoadLook::CheckpointLabel(float x, float y, int number) {
  json text{{"type", "TextMesh"},
            {"text", std::to_string(number)},
            {"size", 0.55f},
            {"color", json::array({1, 1, 1, 0.18})},
            {"align", "center"},
            {"sortingOrder", 2}};
  json plate = Node("plate", 0, 0, 0.01f, json::array({Sprite("sprites/posts/label_bg.svg", 0.9f, 0.9f, 1)}));
  plate["components"][0]["color"] = json::array({1, 1, 1, 0.25});
  return Node("label", x, y, 0.1f, json::array({text}), json::array({plate}));
}

json RoadLook::PickupParts(int type, float roadWidth) {
  bool narrow = roadWidth < 3.0f;
  json parts = json::array();
  json hit;
  switch (type) {
    case 0:  // SPEEDUP: a boost pad
      parts.push_back(Node("img", 0, 0, PICKUP_Z, json::array({Sprite("sprites/pickups/speedup.svg", 1.0f, 1.2f, 1)})));
      hit = json{{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.6f}};
      break;
    case 1:  // STAR
      parts.push_back(Node("img", 0, 0, PICKUP_Z, json::array({Sprite("sprites/pickups/star.svg", 0.8f, 0.8f, 1)})));
      hit = json{{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.5f}};
      break;
    case 2:  // LEVELUP: taken by every car, so its trigger spans the road
      parts.push_back(Node("img", 0, 0, PICKUP_Z, json::array({Sprite("sprites/pickups/levelup.svg", 1.0f, 1.0f, 1)})));
      hit = json{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(roadWidth + 1.2f, 0.6f)}};
      break;
    default: {  // FINISH: the chequered band across the road, under its banner
      json img = Node("img", 0, 0, PICKUP_Z,
                      json::array({Sprite(narrow ? "sprites/road/finish_line_narrow.svg" : "sprites/road/finish_line.svg",
                                          roadWidth, 0.68f, 1)}),
                      json::array({Node("gantry", 0, 0, ABOVE_CARS_Z - PICKUP_Z,
                                        json::array({Sprite("sprites/road/finish_gantry.svg", roadWidth + 0.8f, 0.9f, 5)}))}));
      parts.push_back(img);
      hit = json{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(roadWidth + 1.2f, 0.6f)}};
      break;
    }
  }
  json effect = Node("effect", 0, 0, PICKUP_Z - 0.01f,
                     json::array({Sprite("sprites/pickups/levelup_effect.svg", 2.0f, 2.0f, 2)}));
  effect["active"] = false;
  parts.push_back(effect);
  parts.push_back(Node("hit", 0, 0, 0, json::array({json{{"type", "PropsListener"}}, hit})));
  return parts;
}

json RoadLook::StartFlag(float y, float roadWidth) {
  bool narrow = roadWidth < 3.0f;
  return Node("startFlag", 0, y, 0, json::array(),
              json::array({Node("line", 0, 0, MARK_Z,
                                json::array({Sprite(narrow ? "sprites/road/start_line_narrow.svg" : "sprites/road/start_line.svg",
                                                    roadWidth, 0.3f)})),
                           Node("gantry", 0, 0.2f, ABOVE_CARS_Z,
                                json::array({Sprite("sprites/road/start_gantry.svg", roadWidth + 0.8f, 0.9f, 5)}))}));
}

json RoadLook::StartMarker(const std::string& name, float x, float y) {
  // The marker itself stays at depth 0: cars are placed from its position, 0.6 behind it.
  return Node(name, x, y, 0, json::array(),
              json::array({Node("slot", 0, -0.6f, MARK_Z,
                                json::array({Sprite("sprites/road/start_slot.svg", 1.2f, 1.8f)}))}));
}

json RoadLook::BridgeParts(float length, float width) {
  json parts = json::array();
  // Rails along both borders of the upper road, one block per 0.8.
  int blocks = std::max(1, static_cast<int>(std::floor(length / 0.8f)));
  float start = (length - static_cast<float>(blocks) * 0.8f) * 0.5f;
  for (int side = 0; side < 2; ++side) {
    json rail = Node(side == 0 ? "railLeft" : "railRight", 0, 0, 0, json::array());
    rail["children"] = json::array();
    float x = (side == 0 ? -1.0f : 1.0f) * (width * 0.5f + 0.1f);
    for (int b = 0; b < blocks; ++b) {
      json block = Node("rail", x, start + 0.4f + 0.8f * static_cast<float>(b), ROAD_Z - 0.02f,
                        json::array({Sprite("sprites/road/bridge_rail.svg", 0.2f, 0.8f, 4)}));
      if (side == 0) block["rotation"] = V3(0, 0, 180);
      rail["children"].push_back(std::move(block));
    }
    parts.push_back(std::move(rail));
  }
  return parts;
}
