#pragma once
// The UI root. On creation it runs the process start-up, finds its scene objects and fits
// the interface canvas to the screen; LoadPanels then instantiates every registered panel
// (PanelRegistry.h) under the canvas, in the drawing order of PANEL_ORDER, and sets the
// panel references. It also reseeds the global random generator about once a second of game
// time (from the seeded stream when the run was given --seed) and keeps the report's
// panel keys.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace eng {
class Button;
class Canvas;
class EventSystem;
}  // namespace eng

class BasePanel;
class DailyPanel;
class MenuPanel;
class GamePanel;
class LevelPanel;
class SkinsPanel;
class TopPanel;
class PausePanel;
class SettingPanel;
class HowToPlayPanel;
class HistoryPanel;
class LevelPassPanel;
class EndlessPassPanel;
class RatePanel;
class KeyBoardListener;
class PellixNativeInstance;
class PellixAdsInstance;

class UIManager final : public eng::Component {
 public:
  static UIManager* selfInstance;
  static constexpr int32_t gameLimitWidth = 720;
  static float gameNowWidth;
  /// Panels in drawing order (later ones on top); a registered panel not named here comes
  /// after them, in registration order.
  static const std::vector<std::string>& PANEL_ORDER();
  /// Where panel templates live: "prefabs/ui/" + class name.
  static constexpr const char* PANEL_FOLDER = "prefabs/ui/";

  float gameAspect = eng::Canvas::DESIGN_ASPECT;
  /// The canvas scaler's reference resolution: 720 wide, the height following the design ratio.
  eng::Vec2 referenceResolution{720.0f, 720.0f / eng::Canvas::DESIGN_ASPECT};
  eng::Vec2 canSize{720.0f, 720.0f / eng::Canvas::DESIGN_ASPECT};
  /// The root canvas object, parent of all panels. Borrowed, as are all references below:
  /// they live as long as the scene.
  eng::GameObject* canvas = nullptr;

  // The panels; null while the panel's class is not part of the program.
  DailyPanel* dailyPanel = nullptr;
  MenuPanel* meunPanel = nullptr;
  GamePanel* gamePanel = nullptr;
  LevelPanel* levelPanel = nullptr;
  SkinsPanel* skinsPanel = nullptr;
  TopPanel* topPanel = nullptr;
  PausePanel* pausePanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  HowToPlayPanel* howToPlayPanel = nullptr;
  HistoryPanel* historyPanel = nullptr;
  LevelPassPanel* levelPassPanel = nullptr;
  EndlessPassPanel* endlessPassPanel = nullptr;
  RatePanel* ratePanel = nullptr;

  KeyBoardListener* kbl = nullptr;
  PellixNativeInstance* nativeReceiver = nullptr;
  PellixAdsInstance* adsReceiver = nullptr;
  eng::EventSystem* eventSystem = nullptr;

  BasePanel* curMainPanel = nullptr;
  BasePanel* prePanel = nullptr;
  float resetRandomTim = 0.0f;

  /// -1 takes a fresh seed (the seeded stream's next value when the run has --seed).
  static void UpdateRandomState(int32_t seed = -1);

  /// Fits the canvas to a screen of this many pixels.
  void FitCanvas(float screenWidth, float screenHeight);

  /// Instantiates the registered panels under the canvas. False, with the template's file
  /// and problem in `error`, when a panel's template is missing or broken.
  bool LoadPanels(std::string& error);
  /// Every panel loaded, in drawing order. Borrowed.
  const std::vector<BasePanel*>& panels() const { return panels_; }

  /// Enables or disables a button's pointer events and greys (or whitens) every image and
  /// label below it.
  static void ButtonVisible(eng::Button* btn, bool visible);

  /// A panel became active: the report's first-activation order.
  void NotePanelShown(const BasePanel& panel);
  const std::vector<std::string>& panelsSeen() const { return panelsSeen_; }
  /// The report's interface keys: panel, panels_seen, stars (stored), stars_shown (the bar).
  void Report() const;

  void Awake() override;
  void Update() override;
  void Read(const eng::Fields& fields) override;
  void OnDestroy() override;

 private:
  std::vector<BasePanel*> panels_;
  std::vector<std::string> panelsSeen_;
};
