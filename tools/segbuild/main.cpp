// segbuild: the track content's authoring tool.
//   segbuild [--check]            check every segment, ENDLESS tracks and every level
//   segbuild --list               one line per segment: pieces, bends, length, exit, pickups
//   segbuild --expand PATH        print the expanded template of one segment
//   segbuild --track SEED COUNT [--follow-order]
//                                 print the ENDLESS paths of COUNT generator steps
//   segbuild --render OUT.png (PATH... | --level K | --endless SEED COUNT) [--size WxH]
//                                 draw segments laid as the game lays them, for review
//   segbuild --bake OUT           expand every recipe template under prefabs/ into OUT, the
//                                 trees the game takes instead of expanding at start-up
//   --assets DIR                  read content from DIR instead of the source assets
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/app/AppConfig.h"
#include "engine/app/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Identity.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/ExpandedRecipes.h"
#include "engine/resources/Resources.h"
#include "game/road/LoadWidget.h"
#include "game/track/SegmentWidget.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/SegmentRecipe.h"
#include "game/track/Segments.h"
#include "game/track/TrackContent.h"

namespace {

// Returns 2 so that callers can write "return Usage()", and so that a wrong command line differs
// from the 1 that the modes return for problems in the content.
int Usage() {
  std::cerr << "usage: segbuild [--check | --list | --expand PATH | --track SEED COUNT [--follow-order] |\n"
               "                 --render OUT.png (PATH... | --level K | --endless SEED COUNT) [--size WxH] |\n"
               "                 --bake OUT]\n"
               "                [--assets DIR]\n";
  return 2;
}

const char* ArrowName(int a) {
  switch (a) {
    case 1: return "Up";
    case 2: return "Right";
    case 3: return "Down";
    case 4: return "Left";
    default: return "?";
  }
}

// Collects every problem before printing, so one run shows them all, and the exit code is 0 only
// when the list is empty.
int Check() {
  TrackContent content;
  std::vector<std::string> problems = content.CheckSegments();
  auto endless = content.CheckEndless({1, 2, 3, 4242, 12345, 65535, -17}, 160);
  problems.insert(problems.end(), endless.begin(), endless.end());
  bool tables = Levels::Init();
  if (!tables) problems.push_back(Levels::LastError());
  // Cars are loaded even if the levels failed, so both tables can report in the same run. The
  // cross-check below needs both, and a failure of either one skips it.
  if (!Cars::Init()) {
    problems.push_back(Cars::LastError());
    tables = false;
  }
  if (tables) {
    auto levels = content.CheckLevels(Levels::LevelInfos(), Cars::CarInfos());
    problems.insert(problems.end(), levels.begin(), levels.end());
    // The number of levels is pinned here, so adding or removing a level in the table means
    // changing this number too.
    if (Levels::LevelInfos().size() != 30) problems.push_back("binaryData/levels: expected 30 levels");
  }
  for (const auto& p : problems) std::cout << p << "\n";
  std::cout << "segbuild: " << content.shapes.size() << " segments, " << Levels::LevelInfos().size()
            << " levels, " << Cars::CarInfos().size() << " cars checked; " << problems.size()
            << " problem" << (problems.size() == 1 ? "" : "s") << "\n";
  return problems.empty() ? 0 : 1;
}

int List() {
  TrackContent content;
  auto problems = content.CheckSegments();
  for (const auto& [path, s] : content.shapes) {
    // A hairpin also counts as a bend: curved pieces of 90, 90 and 180 degrees give 3 bends and 1
    // hairpin. The width shown is the narrowest end of any piece, so pieces going 8 to 6 and 6 to
    // 7 print 6.0.
    int arcs = 0, hairpins = 0, stars = 0, pads = 0;
    float minW = 1e9f;
    for (const auto& p : s.pieces) {
      if (!p.straight) ++arcs;
      if (!p.straight && p.bendDegree >= 180) ++hairpins;
      minW = std::min(minW, std::min(p.widthIn, p.widthOut));
    }
    for (const auto& pr : s.props) {
      if (pr.type == 1) ++stars;
      if (pr.type == 0) ++pads;
    }
    std::printf("%-46s pieces %2zu  bends %2d  hairpins %d  length %6.1f  width %.1f  exit %-5s  stars %d  speed-ups %d\n",
                path.c_str(), s.pieces.size(), arcs, hairpins, s.TotalLength(), minW,
                ArrowName(s.nextArrowType), stars, pads);
  }
  for (const auto& p : problems) std::cout << p << "\n";
  return problems.empty() ? 0 : 1;
}

// Goes through the game's loader, unlike Bake(), so the tree printed is whatever the loader hands
// back for the path.
int Expand(const std::string& path) {
  const nlohmann::json* t = eng::Resources::LoadTemplate(path);
  if (!t) {
    std::cerr << eng::Resources::LastError() << "\n";
    return 1;
  }
  std::cout << t->dump(1) << "\n";
  return 0;
}

// Every recipe template under prefabs/ of the asset roots (the first root holding a path wins,
// as the loader's lookup does), expanded fresh with the game's own expander: never through the
// loader, which would hand back trees from an earlier bake.
int Bake(const std::string& out) {
  namespace fs = std::filesystem;
  // Being a sorted map, it makes the bake order independent of the order in which the directory
  // walk finds files. Because emplace() leaves an existing key alone, a path found in an earlier
  // root keeps that root's file.
  std::map<std::string, std::string> files;  // resource path -> file
  for (const std::string& root : eng::Resources::Roots()) {
    std::error_code ec;
    const fs::path base = fs::path(root);
    // A root without a prefabs folder sets ec and yields the end iterator, so it adds nothing and
    // is not an error.
    for (auto it = fs::recursive_directory_iterator(base / "prefabs", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      // The key is relative to the root, without extension and with forward slashes on every
      // platform: ROOT/prefabs/a/b.json becomes prefabs/a/b.
      std::string path = fs::relative(it->path(), base).replace_extension().generic_string();
      files.emplace(path, it->path().string());
    }
  }
  std::vector<eng::ExpandedRecipes::Tree> trees;
  int problems = 0;
  for (const auto& [path, file] : files) {
    std::string error;
    std::optional<std::string> text = eng::Files::ReadText(file, &error);
    if (!text) {
      std::cerr << error << "\n";
      ++problems;
      continue;
    }
    nlohmann::json recipe = nlohmann::json::parse(*text, nullptr, false);
    // Ordinary templates live in the same folders, so a file without a "recipe" key is passed over
    // and not counted as a problem.
    if (recipe.is_discarded() || !recipe.is_object() || !recipe.contains("recipe")) continue;
    if (recipe["recipe"] != SegmentRecipe::KIND) {
      std::cerr << file << ": no expander for recipe kind " << recipe["recipe"].dump() << "\n";
      ++problems;
      continue;
    }
    try {
      // The hash covers the text exactly as read, not the parsed JSON, so even a change of white
      // space gives a different sourceMd5. ExpandChecked() throws on a broken recipe; the catch
      // below counts it and lets the loop go on to report the others.
      trees.push_back({.path = path,
                       .kind = SegmentRecipe::KIND,
                       .sourceMd5 = eng::Identity::Md5Hex(*text),
                       .tree = SegmentRecipe::ExpandChecked(recipe, file)});
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      ++problems;
    }
  }
  // The bake is all or nothing: a single failed recipe leaves OUT untouched, so a partial set of
  // trees is never written.
  if (problems > 0) {
    std::cerr << "segbuild: " << problems << " recipe" << (problems == 1 ? "" : "s") << " not expanded; "
              << out << " not written\n";
    return 1;
  }
  std::string error;
  if (!eng::ExpandedRecipes::Write(out, {{SegmentRecipe::KIND, SegmentRecipe::Fingerprint()}}, trees, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "segbuild: " << trees.size() << " recipes expanded into " << out << "\n";
  return 0;
}

// Lays the given paths in a scene of their own and draws them, framed to fit, into a PNG.
int Render(const std::string& out, const std::vector<std::string>& paths, int w, int h) {
  eng::AppConfig config;
  config.windowW = w;
  config.windowH = h;
  eng::HeadlessBackend backend;
  if (!backend.Init(config)) return 1;
  eng::Scene& scene = eng::Scene::Current();
  scene.CreateObject("segCotain");
  Segments::initResource();
  auto laid = Segments::LoadSegs(nullptr, paths);
  if (laid.empty()) {
    std::cerr << "nothing to draw\n";
    return 1;
  }
  // The box starts inside out, so the first point sets all four sides.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (SegmentWidget* seg : laid) {
    seg->GetOrderTowing(0);
    for (LoadWidget* p : seg->allRunTimeLoads) {
      // Each piece gives its own position plus a far end: a straight adds the point loadLen along
      // its local y axis, a bend the position of its checkOut if it has one. Road width and the
      // bulge of a bend are not measured, so the margin has to leave room for them.
      std::vector<eng::Vec2> pts = {p->transform().position().xy()};
      if (p->isStraight) pts.push_back(p->transform().TransformPoint({0, p->loadLen}));
      else if (p->checkOut) pts.push_back(p->checkOut->transform().position().xy());
      for (auto q : pts) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
      }
    }
  }
  const float margin = 6.0f;
  eng::GameObject* cam = scene.CreateObject("camera");
  cam->transform().SetPosition({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, -10.0f});
  auto* camera = cam->AddComponent<eng::Camera>();
  // The game is drawn portrait: a wider picture is pillarboxed to the phone's aspect.
  float aspect = std::min(static_cast<float>(w) / static_cast<float>(h), eng::SceneRenderer::MAX_ASPECT);
  // The orthographic size is half the visible height, so the half width is divided by the aspect
  // to compare the two. For a box 20 wide and 40 high at aspect 0.5625, height asks for 20 + 6 =
  // 26 and width for (10 + 6) / 0.5625 = 28.4, so width decides.
  camera->orthographicSize = std::max((maxY - minY) * 0.5f + margin, ((maxX - minX) * 0.5f + margin) / aspect);
  camera->backgroundColor = {0.49f, 0.79f, 0.37f, 1.0f};
  backend.DrawFrame();
  // The screenshot needs the frame just drawn, and the scene is cleared while the backend is still
  // up.
  bool ok = backend.SaveScreenshot(out);
  std::cout << (ok ? "wrote " : "could not write ") << out << " (" << laid.size() << " segments)\n";
  scene.Clear();
  backend.Shutdown();
  return ok ? 0 : 1;
}

}  // namespace

// Options are gathered in one pass and the mode is run afterwards, so their order on the command
// line is free. A value option that comes last without its value falls through to the "--" branch,
// becomes the mode and ends in Usage().
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = "--check";
  std::vector<std::string> rest;
  int w = 900, h = 1600;
  // Stays -1 unless --level is given; levels are counted from 0, so 0 is a real choice.
  int level = -1;
  bool endless = false;
  bool followOrder = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size()) {
      eng::Resources::SetRoots({args[++i]});
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16) return Usage();
    } else if (args[i] == "--level" && i + 1 < args.size()) {
      level = std::atoi(args[++i].c_str());
    } else if (args[i] == "--endless") {
      endless = true;
    } else if (args[i] == "--follow-order") {
      followOrder = true;
    } else if (args[i].rfind("--", 0) == 0) {
      // If several modes are given, the last one wins. Only a double dash is taken as an option,
      // so a negative seed such as -17 still lands in rest.
      mode = args[i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (mode == "--check") return Check();
  if (mode == "--render" && !rest.empty()) {
    std::string out = rest[0];
    // What follows OUT is either segment paths or, with --endless, SEED and COUNT. For "--render
    // a.png --endless 7 40" rest is a.png, 7, 40, so paths holds "7" and "40" until PlanTrack()
    // replaces them.
    std::vector<std::string> paths(rest.begin() + 1, rest.end());
    // --level takes precedence over --endless and replaces any paths given by hand.
    if (level >= 0) {
      if (!Levels::Init()) return 1;
      // The range test must come first, since it keeps the second test from indexing past the
      // table. A level without a segment list is refused too, because the list is dereferenced
      // below.
      if (level >= static_cast<int>(Levels::LevelInfos().size()) || !Levels::LevelInfos()[level].segmentPrefabs) {
        std::cerr << "no level " << level << "\n";
        return 1;
      }
      paths = *Levels::LevelInfos()[level].segmentPrefabs;
    } else if (endless) {
      if (paths.size() != 2) return Usage();
      paths = Segments::PlanTrack(std::atoi(paths[0].c_str()), std::atoi(paths[1].c_str()), followOrder);
    }
    return Render(out, paths, w, h);
  }
  if (mode == "--list") return List();
  // These modes need an exact number of arguments; any other count drops through to Usage() at the
  // end.
  if (mode == "--bake" && rest.size() == 1) return Bake(rest[0]);
  if (mode == "--expand" && rest.size() == 1) return Expand(rest[0]);
  if (mode == "--track" && rest.size() == 2) {
    for (const auto& p : Segments::PlanTrack(std::atoi(rest[0].c_str()), std::atoi(rest[1].c_str()), followOrder))
      std::cout << p << "\n";
    return 0;
  }
  return Usage();
}
