#include "game/GameApp.h"

#include "engine/app/RunReport.h"

bool GameApp::RunTool(const eng::AppConfig& config, int& exitCode) {
  (void)config;
  (void)exitCode;
  return false;
}

bool GameApp::Setup(eng::Application& app) {
  const eng::AppConfig& c = app.config();
  app.OnReport([c] {
    eng::RunReport::Set("mode", c.mode.empty() ? std::string("menu") : c.mode);
    eng::RunReport::Set("level", c.level);
  });
  return true;
}
