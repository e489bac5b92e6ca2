#pragma once
// The frame loop. One frame:
//   1 poll input  2 physics step, then trigger dispatch  3 Start  4 Update
//   5 routines that are due  6 LateUpdate  7 tweens  8 draw
//   9 end-of-frame routines, then deferred destroys
// and the run's report when the loop ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"
#include "engine/app/FrameTimes.h"

namespace eng {

struct InputEvent;

class Application final {
 public:
  explicit Application(AppConfig config);
  ~Application();

  const AppConfig& config() const { return config_; }
  /// Opens the backend; false when it cannot start (the message is on stderr).
  bool Init(std::unique_ptr<Backend> backend);
  /// Runs frames until the frame budget is spent or the user quits. Returns the exit code:
  /// 1 when a screenshot or a report was asked for and could not be written. In the browser
  /// the page's animation frames run the loop: Run returns to the browser at once and never
  /// to its caller, and the run's end is told to the page (engine/app/web/WebPage.h).
  int Run();
  /// Runs exactly one frame (tests drive the loop themselves).
  void Frame(float measuredRealStep);
  /// Asks the loop to end after this frame. Under --monkey the request is counted instead
  /// and the run goes on, as a phone's monkey would open the game again: otherwise the
  /// first back key at the menu would end the run.
  void Quit();

  /// Called just before the report is written, so the game can add its keys.
  void OnReport(std::function<void()> fn) { reportHooks_.push_back(std::move(fn)); }

  /// The report's JSON text as it stands now, the game's keys included (what --report writes).
  std::string ReportText();

  /// The process ends right after this application goes: its scene is then left to the
  /// system instead of being freed object by object (every OnDisable and OnDestroy still runs).
  void LeaveSceneAtExit() { leaveScene_ = true; }

  static Application* Current() { return current_; }
  Backend* backend() const { return backend_.get(); }

 private:
  /// False when a report was asked for and could not be written.
  bool WriteReport();
  /// Before the first frame: hands the --input script to its player.
  void BeginRun();
  bool Finished() const { return quit_ || (config_.frames >= 0 && frames_ >= config_.frames); }
  /// One pass of the loop: a frame timed from the last one, then the backend's pacing.
  void LoopStep();
  /// After the last frame: the screenshot, the interface dump and the report; the exit code.
  int EndRun();
  void Capture();

  AppConfig config_;
  std::unique_ptr<Backend> backend_;
  std::vector<std::function<void()>> reportHooks_;
  std::vector<InputEvent> script_;  // --input, handed to its player when the run starts
  FrameTimes updateUs_;
  FrameTimes renderUs_;
  long frames_ = 0;
  long long firstFrameEnd_ = 0;  // steady clock, ns
  long long loopEnd_ = 0;
  double lastFrame_ = 0.0;
  long monkeyQuits_ = 0;
  bool quit_ = false;
  bool screenshotWritten_ = false;
  bool leaveScene_ = false;
  static Application* current_;
};

/// The player's attention went away (true: the window lost focus or was minimised) or came
/// back (false). Held fingers, buttons and keys are dropped (their release never arrives),
/// sound holds, and every live component hears OnApplicationPause. Repeats are ignored.
void SetApplicationPaused(bool paused);
bool applicationPaused();

/// The frame's engine work without drawing (steps 1-7 minus input polling, and 9), for
/// tests that step a scene without any backend.
void StepEngineFrame(float measuredRealStep);

}  // namespace eng
