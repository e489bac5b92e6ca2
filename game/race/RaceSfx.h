#pragma once
// The race's sound requests, in one place: every request is recorded (name and frame) so a
// headless race can be checked, then passed to the game's sound system. A handle may be
// empty (sound off, throttled, or no such clip) and may end on its own; every use checks it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/sfxCtrl.h"

namespace RaceSfx {

struct Request {
  const char* name = nullptr;  // a sound-name constant; never freed
  int64_t frame = 0;
};

/// Plays `sound` (a name constant that lives for the whole run) once; needDelta throttles
/// repeats within defaultDelta seconds.
SfxHandle Play(const char* sound, bool needDelta = false, float defaultDelta = 0.1f);
/// "drift_long_{n}" / "drift_short_{n}" for n 0 or 1, and "pass{n}" for n 0 to 2.
const char* DriftName(bool isShort, int n);
const char* PassName(int n);
bool Alive(const SfxHandle& h);
void Pause(const SfxHandle& h);
void Resume(const SfxHandle& h);
void SetVolume(const SfxHandle& h, float v);
/// Stops the sound and ends the effect; the caller resets its handle.
void Release(const SfxHandle& h);
/// Makes the source loop, stops it and starts it again after `delay` seconds.
void LoopAfter(const SfxHandle& h, float delay);

/// Requests made since the last ClearLog (oldest first; the log keeps the first 4096).
const std::vector<Request>& Log();
void ClearLog();
int Count(const std::string& sound);

}  // namespace RaceSfx
