#pragma once
// The one-time start-up of the process, run by the UI root when it is created: input and
// frame-rate settings, the global random generator, storage, tables, texts, sounds and the
// player profile, in that order (each later step reads what an earlier one opened).

#include <cstdint>

class InitScript final {
 public:
  static int32_t version;
  static bool isLoginGameCenter;
  static bool alreadyInited;

  /// Later calls do nothing.
  static void InitAll();
};
