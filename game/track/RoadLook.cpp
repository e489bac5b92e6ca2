#include "game/track/RoadLook.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

float R(float v) { return std::round(v * 10000.0f) / 10000.0f; }
json V3(float x, float y, float z = 0) { return json::array({R(x), R(y), R(z)}); }
json V2(float x, float y) { return json::array({R(x), R(y)}); }

json Sprite(const std::string& sprite, float w, float h, int order = 0) {
  return json{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"size", V2(w, h)}, {"sortingOrder", order}};
}

// Built by assignment: a JSON initializer list would copy every nested tree.
json Node(const std::string& name, float x, float y, float z, json components,
          json children = json::array()) {
  json n = json::object();
  n["name"] = name;
  n["position"] = V3(x, y, z);
  n["components"] = std::move(components);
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

}  // namespace

namespace {
// Sand drifting (or frost creeping) over the join at the piece's entry.
json Spill(const std::string& name, bool sand, float width, float z) {
  std::string sprite = sand ? "sprites/road/spill_sand.svg" : "sprites/road/spill_ice.svg";
  return Node(name, 0, 0, z - RoadLook::SPILL_Z_AHEAD, json::array({Sprite(sprite, width + 0.2f, 1.8f, 1)}));
}
}  // namespace

json RoadLook::RoadPieceSprites(const PieceLook& look) {
  bool narrow = UsesNarrowTexture(look);
  std::string texture = std::string("sprites/road/road_") + SurfaceName(look.surface) + (narrow ? "_narrow" : "") + ".png";
  json renderer{{"type", "MeshRenderer"}, {"texture", texture}};
  json shape{{"type", "RoadMesh"},
             {"straight", look.straight},
             {"surface", static_cast<int>(look.surface)},
             {"widthIn", R(look.widthIn)},
             {"widthOut", R(look.widthOut)},
             {"phase", R(look.phase)}};
  if (look.straight) {
    shape["length"] = R(look.length);
  } else {
    shape["degrees"] = R(look.degrees);
    shape["radius"] = R(look.radius);
    shape["clockwise"] = look.clockwise;
  }
  if (look.below) shape["below"] = true;
  float z = look.below ? ROAD_BELOW_Z : ROAD_Z;
  json parts = json::array({Node("road", 0, 0, z, json::array({renderer, shape}))});
  // Where the surface changes, sand drifts (or, between asphalt and ice, frost creeps) over the
  // join, so the road does not cut from one surface to the other along a line.
  if (look.prevSurface != look.surface) {
    bool sand = look.surface == Surface::SAND || look.prevSurface == Surface::SAND;
    parts.push_back(Spill("spill", sand, look.widthIn, z));
  }
  // Segments are laid in any order, so what meets the first piece is known only then: both
  // spills it may need wait hidden, and the race shows the one the join calls for.
  if (look.segmentEntry) {
    json sand = Spill("entrySpillSand", true, look.widthIn, z);
    sand["active"] = false;
    parts.push_back(std::move(sand));
    if (look.surface != Surface::SAND) {
      json ice = Spill("entrySpillIce", false, look.widthIn, z);
      ice["active"] = false;
      parts.push_back(std::move(ice));
    }
  }
  return Node("imgLoads", 0, 0, 0, json::array(), std::move(parts));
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
            {"color", json::array({1, 1, 1, 0.5})},
            {"align", "center"},
            {"sortingOrder", 2}};
  json plate = Node("plate", 0, 0, 0.01f, json::array({Sprite("sprites/posts/label_bg.svg", 0.9f, 0.9f, 1)}));
  plate["components"][0]["color"] = json::array({1, 1, 1, 0.32});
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
      parts.push_back(Node("img", 0, 0, PICKUP_Z, json::array({Sprite("sprites/pickups/levelup.svg", 1.3f, 1.3f, 1)})));
      hit = json{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", V2(roadWidth + 1.2f, 0.6f)}};
      break;
    default: {  // FINISH: the chequered band across the road, under its banner
      json img = Node("img", 0, 0, PICKUP_Z,
                      json::array({Sprite(narrow ? "sprites/road/finish_line_narrow.svg" : "sprites/road/finish_line.svg",
                                          roadWidth, 0.68f, 1)}),
                      json::array({Node("gantry", 0, 0, ABOVE_CARS_Z - PICKUP_Z,
                                        json::array({Sprite(narrow ? "sprites/road/finish_gantry_narrow.svg" : "sprites/road/finish_gantry.svg",
                                                            roadWidth + 0.8f, 0.9f, 5)}))}));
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
                                json::array({Sprite(narrow ? "sprites/road/start_gantry_narrow.svg" : "sprites/road/start_gantry.svg",
                                                    roadWidth + 0.8f, 0.9f, 5)}))}));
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
  // The raised road throws a soft shadow over the road passing under it and the ground beside
  // it, drawn between the two levels. It covers the deck and its rails and fades just past
  // them; along the road it fades out toward the ends, where the road comes down.
  parts.push_back(Node("shadow", 0, length * 0.5f, BRIDGE_SHADOW_Z,
                       json::array({Sprite("sprites/road/bridge_shadow.svg", width + 0.9f, length)})));
  return parts;
}
