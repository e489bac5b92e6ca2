// What one profile save costs on this machine: a full store rewrite with fsync, rename and a
// directory fsync. Screens save right after each change, so this is the pause a player can
// feel when a save happens in the middle of play.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"

namespace {

void BM_ProfileSave(benchmark::State& state) {
  char tmpl[] = "/tmp/zorvan-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  eng::Paths::SetDataDir(tmpl);
  eng::Prefs::Reload();
  Storage::Init();
  GameUser& u = GameUser::Instance();
  u.CheckCompatible(30);
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) u.InsertDataRecord({"2026-12-23 10:00", i});
  for (auto _ : state) {
    ++u.keepStars;
    benchmark::DoNotOptimize(GameUser::Save());
  }
  eng::Paths::SetDataDir("");
  eng::Prefs::Reload();
  std::filesystem::remove_all(tmpl);
}
// A new profile, and one with a full ENDLESS history.
BENCHMARK(BM_ProfileSave)->Arg(0)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
