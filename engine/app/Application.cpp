#include "engine/app/Application.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/app/InputMonkey.h"
#include "engine/app/InputScript.h"
#include "engine/app/RunReport.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/web/WebPage.h"
#endif
#include "engine/audio/AlsaMessages.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDump.h"

namespace eng {

Application* Application::current_ = nullptr;

namespace {
long long ClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Application::Application(AppConfig config) : config_(std::move(config)) { current_ = this; }

Application::~Application() {
  // Tear the game down while every engine service still stands.
  if (leaveScene_) Scene::Current().Abandon();
  else Scene::Current().Clear();
  RoutineScheduler::Instance().Clear();
  Audio::Shutdown();
  if (backend_) backend_->Shutdown();
  if (current_ == this) current_ = nullptr;
}

bool Application::Init(std::unique_ptr<Backend> backend) {
  backend_ = std::move(backend);
  // --asset-dir: that folder alone, so a broken or missing asset there is what the game sees.
  if (!config_.assetDir.empty()) Resources::SetRoots({config_.assetDir});
  if (!config_.input.empty()) {
    std::string error;
    if (!InputScript::Load(config_.input, script_, error)) {
      std::fprintf(stderr, "zorvan: --input %s\n", error.c_str());
      return false;
    }
  }
  if (config_.fixedDt > 0.0f) Time::SetFixedStep(config_.fixedDt);
  else if (config_.headless) Time::SetFixedStep(1.0f / 60.0f);
  if (backend_ && !backend_->Init(config_)) return false;
  // Headless runs keep time on the silent output; a window gets the sound device (or, with
  // none, SDL's dummy driver), so the game starts either way.
  AlsaMessages::SetQuiet(!config_.verbose);
  Audio::Init(config_.headless);
  return true;
}

namespace {

void EngineSteps(float measuredRealStep, bool pollInput, Backend* backend, bool& quit) {
  Time::Advance(measuredRealStep);
  Input::BeginFrame();
  if (pollInput && backend && !backend->PollEvents()) quit = true;
  Physics::Step(Time::deltaTime());
  Scene& scene = Scene::Current();
  scene.RunStart();
  scene.RunUpdate();
  RoutineScheduler::Instance().ResumeDue();
  TrailRenderer::AdvanceAll();
  scene.RunLateUpdate();
  Tweens::Advance(Time::deltaTime(), Time::unscaledDeltaTime());
  Audio::Update(Time::unscaledDeltaTime());
}

void EndSteps() {
  RoutineScheduler::Instance().ResumeEndOfFrame();
  Scene::Current().Flush();
}

}  // namespace

namespace {
bool g_paused = false;
}

void SetApplicationPaused(bool paused) {
  if (paused == g_paused) return;
  g_paused = paused;
  if (paused) Input::Reset();
  Audio::SetApplicationPaused(paused);
  Scene::Current().BroadcastApplicationPause(paused);
}

bool applicationPaused() { return g_paused; }

void StepEngineFrame(float measuredRealStep) {
  bool quit = false;
  EngineSteps(measuredRealStep, false, nullptr, quit);
  EndSteps();
}

void Application::Frame(float measuredRealStep) {
  using clock = std::chrono::steady_clock;
  auto t0 = clock::now();
  EngineSteps(measuredRealStep, true, backend_.get(), quit_);
  auto t1 = clock::now();
  ++frames_;
  bool capture = false;
  if (!config_.screenshot.empty()) {
    bool last = config_.frames > 0 && frames_ == config_.frames;
    capture = frames_ == config_.screenshotAt || (config_.screenshotAt < 0 && last);
  }
  // Nobody sees a headless frame: draw only the frames that are captured (for the run's
  // screenshot, or a capture the game asked for, such as a shared picture), unless the run
  // asked to draw every frame as a window does (--render-all).
  bool draw = backend_ && (!config_.headless || config_.renderAll || capture || ScreenCapture::pending());
  // Drawing time runs through the present: a window's renderer may do its work there.
  float renderUs = 0.0f;
  if (draw) {
    backend_->DrawFrame();
    auto t2 = clock::now();
    if (capture) Capture();
    auto t3 = clock::now();
    backend_->Present();
    renderUs = std::chrono::duration<float, std::micro>((t2 - t1) + (clock::now() - t3)).count();
  }
  EndSteps();
  updateUs_.Add(std::chrono::duration<float, std::micro>(t1 - t0).count());
  if (draw) renderUs_.Add(renderUs);
  if (frames_ == 1) firstFrameEnd_ = ClockNs();
}

void Application::Quit() {
  if (config_.monkey) ++monkeyQuits_;
  else quit_ = true;
}

void Application::Capture() {
  if (backend_ && backend_->SaveScreenshot(config_.screenshot)) screenshotWritten_ = true;
  else std::fprintf(stderr, "screenshot %s could not be written\n", config_.screenshot.c_str());
}

void Application::BeginRun() {
  if (!config_.input.empty() || config_.monkey) {
    auto* player = Scene::Current().CreateObject("InputScript")->AddComponent<InputScriptPlayer>();
    player->file = config_.input.empty() ? std::string("--monkey") : config_.input;
    if (config_.monkey) player->SetMonkey(std::make_unique<InputMonkey>(config_.seed.value_or(0)));
    player->Load(std::move(script_));
  }
  lastFrame_ = backend_ ? backend_->NowSeconds() : 0.0;
}

void Application::LoopStep() {
  double now = backend_ ? backend_->NowSeconds() : lastFrame_;
  Frame(static_cast<float>(now - lastFrame_));
  lastFrame_ = now;
  if (backend_) backend_->EndFrame();
}

int Application::Run() {
  BeginRun();
#ifdef __EMSCRIPTEN__
  web::RunInBrowser([this] {
    if (!Finished()) {
      LoopStep();
      return false;
    }
    web::RunEnded(EndRun());
    return true;
  });
  return 0;  // not reached: the browser owns the loop from here
#else
  while (!Finished()) LoopStep();
  return EndRun();
#endif
}

int Application::EndRun() {
  loopEnd_ = ClockNs();
  int code = 0;
  if (!config_.screenshot.empty() && !screenshotWritten_) {
    if (config_.screenshotAt < 0 && frames_ > 0 && backend_) {
      // Closed before a frame budget ran out: the last frame is the one asked for.
      backend_->DrawFrame();
      Capture();
    } else if (config_.screenshotAt >= 0) {
      std::fprintf(stderr, "screenshot %s was not written: the run ended after %ld frames, before frame %ld\n",
                   config_.screenshot.c_str(), frames_, config_.screenshotAt);
    }
    // Whoever asked for the picture must not take a missing one for success.
    if (!screenshotWritten_) code = 1;
  }
  if (!config_.dumpUi.empty() && !UiDump::Write(config_.dumpUi)) code = 1;
  // Whoever asked for the report must not take a missing one for success either.
  if (!WriteReport()) code = 1;
  return code;
}

std::string Application::ReportText() {
  for (auto& hook : reportHooks_) hook();
  auto& r = RunReport::Data();
  r["frames"] = frames_;
  r["input_errors"] = InputScript::errorCount();
  r["monkey_events"] = InputMonkey::eventCount();
  if (config_.monkey) r["monkey_quits"] = monkeyQuits_;
  r["update_us_mean"] = updateUs_.Mean();
  r["update_us_p99"] = updateUs_.Percentile(0.99);
  r["render_us_mean"] = renderUs_.Mean();
  r["render_frames"] = renderUs_.count();
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  r["rss_peak_kb"] = ru.ru_maxrss;
  // The system's monotonic clock at the end of the first frame and of the frame loop, so
  // whoever started the program can tell its start-up and exit times apart.
  r["clock_first_frame_ns"] = firstFrameEnd_;
  r["clock_loop_end_ns"] = loopEnd_;
  return r.dump(2) + "\n";
}

bool Application::WriteReport() {
  if (config_.report.empty()) return true;
  std::string text = ReportText();
  bool written = true;
  if (config_.report == "-") {
    written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  } else {
    std::ofstream out(config_.report, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    written = static_cast<bool>(out);
  }
  if (!written) std::fprintf(stderr, "report %s could not be written\n", config_.report.c_str());
  return written;
}

}  // namespace eng
