#include "game/race/RaceSfx.h"

#include "engine/time/Time.h"

// The sound system comes with its own helper; until it is linked in, requests are only
// recorded and no handle comes back (the game's documented "sound off" behaviour).

namespace RaceSfx {
namespace {
std::vector<Request>& LogRef() {
  static std::vector<Request> log;
  return log;
}
}  // namespace

sfxCtrl* Play(const std::string& sound, bool needDelta, float defaultDelta) {
  (void)needDelta;
  (void)defaultDelta;
  auto& log = LogRef();
  // The log is a test aid; keep it bounded so a long run does not grow it without end.
  if (log.size() < 4096) log.push_back({sound, eng::Time::frameCount()});
  return nullptr;
}
bool Alive(sfxCtrl* h) { return h != nullptr; }
void Pause(sfxCtrl* h) { (void)h; }
void Resume(sfxCtrl* h) { (void)h; }
void SetVolume(sfxCtrl* h, float v) {
  (void)h;
  (void)v;
}
void Release(sfxCtrl* h) { (void)h; }
void LoopAfter(sfxCtrl* h, float delay) {
  (void)h;
  (void)delay;
}

const std::vector<Request>& Log() { return LogRef(); }
void ClearLog() { LogRef().clear(); }
int Count(const std::string& sound) {
  int n = 0;
  for (const Request& r : LogRef()) n += r.name == sound ? 1 : 0;
  return n;
}

}  // namespace RaceSfx
