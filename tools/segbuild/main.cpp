// segbuild: the track content's authoring tool.
//   segbuild [--check]            check every segment, ENDLESS tracks and every level
//   segbuild --list               one line per segment: pieces, bends, length, exit, pickups
//   segbuild --expand PATH        print the expanded template of one segment
//   segbuild --track SEED COUNT   print the ENDLESS paths of COUNT generator steps
//   --assets DIR                  read content from DIR instead of the source assets
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/Segments.h"
#include "game/track/TrackContent.h"

namespace {

int Usage() {
  std::cerr << "usage: segbuild [--check | --list | --expand PATH | --track SEED COUNT] [--assets DIR]\n";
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

int Check() {
  TrackContent content;
  std::vector<std::string> problems = content.CheckSegments();
  auto endless = content.CheckEndless({1, 2, 3, 4242, 12345, 65535, -17}, 160);
  problems.insert(problems.end(), endless.begin(), endless.end());
  bool tables = Levels::Init();
  if (!tables) problems.push_back(Levels::LastError());
  if (!Cars::Init()) {
    problems.push_back(Cars::LastError());
    tables = false;
  }
  if (tables) {
    auto levels = content.CheckLevels(Levels::LevelInfos(), Cars::CarInfos());
    problems.insert(problems.end(), levels.begin(), levels.end());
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

int Expand(const std::string& path) {
  const nlohmann::json* t = eng::Resources::LoadTemplate(path);
  if (!t) {
    std::cerr << eng::Resources::LastError() << "\n";
    return 1;
  }
  std::cout << t->dump(1) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = "--check";
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size()) {
      eng::Resources::SetRoots({args[++i]});
    } else if (args[i].rfind("--", 0) == 0) {
      mode = args[i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (mode == "--check") return Check();
  if (mode == "--list") return List();
  if (mode == "--expand" && rest.size() == 1) return Expand(rest[0]);
  if (mode == "--track" && rest.size() == 2) {
    for (const auto& p : Segments::PlanTrack(std::atoi(rest[0].c_str()), std::atoi(rest[1].c_str()), false))
      std::cout << p << "\n";
    return 0;
  }
  return Usage();
}
