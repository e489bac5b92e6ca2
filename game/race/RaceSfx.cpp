/*
 * Records sound requests in a capped log and forwards them to AudioSystem, whose handles the other
 * functions use to control a playing effect. Each control function looks the effect up again
 * through the handle, so one that has already ended makes the call do nothing. The log belongs to
 * the whole process and grows until ClearLog.
 */
#include "game/race/RaceSfx.h"

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"

namespace RaceSfx {
namespace {
constexpr size_t LOG_CAPACITY = 4096;

std::vector<Request>& LogRef() {
  static std::vector<Request> log = [] {
    std::vector<Request> v;
    v.reserve(LOG_CAPACITY);  // recording never allocates during a race
    return v;
  }();
  return log;
}
}  // namespace

SfxHandle Play(const char* sound, bool needDelta, float defaultDelta) {
  auto& log = LogRef();
  // A full log drops the record but the sound still plays, so Count covers only the first 4096
  // requests since the last clear.
  if (log.size() < LOG_CAPACITY) log.push_back({sound, eng::Time::frameCount()});
  return AudioSystem::PlayOneShotEffect(sound, needDelta, defaultDelta);
}

const char* DriftName(bool isShort, int n) {
  static const char* const names[2][2] = {{"drift_long_0", "drift_long_1"},
                                          {"drift_short_0", "drift_short_1"}};
  // Any n other than 1 picks variant 0: DriftName(true, 5) gives "drift_short_0".
  return names[isShort ? 1 : 0][n == 1 ? 1 : 0];
}

const char* PassName(int n) {
  static const char* const names[3] = {"pass0", "pass1", "pass2"};
  return names[n >= 0 && n < 3 ? n : 0];
}

bool Alive(const SfxHandle& h) { return h.alive(); }

void Pause(const SfxHandle& h) {
  if (sfxCtrl* c = h.get()) c->PauseSfx();
}

void Resume(const SfxHandle& h) {
  if (sfxCtrl* c = h.get()) c->ResumeSfx();
}

void SetVolume(const SfxHandle& h, float v) {
  if (sfxCtrl* c = h.get(); c && c->AS) c->AS->SetVolume(v);
}

void Release(const SfxHandle& h) {
  if (sfxCtrl* c = h.get()) {
    if (c->AS) c->AS->Stop();
    c->Clear();
  }
}

void LoopAfter(const SfxHandle& h, float delay) {
  sfxCtrl* c = h.get();
  if (!c || !c->AS) return;
  c->AS->SetLoop(true);
  c->AS->Stop();
  c->AS->PlayDelayed(delay);
}

const std::vector<Request>& Log() { return LogRef(); }
void ClearLog() { LogRef().clear(); }
int Count(const std::string& sound) {
  int n = 0;
  // Compares text, not pointers; the null test comes first because a std::string cannot be
  // compared with a null pointer.
  for (const Request& r : LogRef()) n += (r.name && sound == r.name) ? 1 : 0;
  return n;
}

}  // namespace RaceSfx
