#pragma once
// The race's sound requests, in one place: every request is recorded (name and frame) so that
// the race can be checked headless, then passed to the game's sound system. A handle may be
// none (sound off or refused) and may end on its own; every use checks it first.

#include <cstdint>
#include <string>
#include <vector>

class sfxCtrl;

namespace RaceSfx {

struct Request {
  std::string name;
  int64_t frame = 0;
};

/// Plays `sound` once; needDelta throttles repeats within defaultDelta seconds.
sfxCtrl* Play(const std::string& sound, bool needDelta = false, float defaultDelta = 0.1f);
bool Alive(sfxCtrl* h);
void Pause(sfxCtrl* h);
void Resume(sfxCtrl* h);
void SetVolume(sfxCtrl* h, float v);
/// Stops the sound and gives the handle back; the caller forgets it.
void Release(sfxCtrl* h);
/// Makes the source loop, stops it and starts it again after `delay` seconds.
void LoopAfter(sfxCtrl* h, float delay);

/// Requests made since the last ClearLog (oldest first).
const std::vector<Request>& Log();
void ClearLog();
int Count(const std::string& sound);

}  // namespace RaceSfx
