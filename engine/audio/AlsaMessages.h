#pragma once
// ALSA's library prints its own errors to stderr while SDL probes for a sound device (a
// dozen lines when there is no sound card). The game says in one line what it does instead,
// so these go quiet unless diagnostics are asked for.

namespace eng {

class AlsaMessages final {
 public:
  /// Silences (or, with `quiet` false, restores) ALSA's error printing for this process.
  /// Does nothing where ALSA's library is not installed. Call before audio opens.
  static void SetQuiet(bool quiet);
};

}  // namespace eng
