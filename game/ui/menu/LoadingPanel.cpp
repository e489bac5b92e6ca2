/*
 * Routes panel transitions that name a scene to NextScene from the moment this panel awakes; the
 * name is stored and reported, and nothing is loaded.
 */
#include "game/ui/menu/LoadingPanel.h"

#include <cstdio>

#include "game/ui/framework/PanelRegistry.h"

ZORVAN_PANEL_UNREFERENCED(LoadingPanel);

std::string LoadingPanel::nextScene;

void LoadingPanel::NextScene(const std::string& name) {
  nextScene = name;
  std::fprintf(stderr, "loading: the game has no scene \"%s\"; staying in the current one\n", name.c_str());
}

void LoadingPanel::Awake() {
  BasePanel::Awake();
  // Panel transitions that lead to another scene come here.
  BasePanel::onLoadScene = [](const std::string& name) { NextScene(name); };
}
