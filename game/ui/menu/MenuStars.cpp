/*
 * Passes star rewards on to the flying-star effect and the top bar; refreshing the balance does
 * nothing while no top bar exists.
 */
#include "game/ui/menu/MenuStars.h"

#include "engine/ui/UiDraw.h"
#include "game/effects/FlyStar.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/TopPanel.h"

void MenuStars::FlyStars(int32_t stars) {
  FlyStar::CreateFlyStars(eng::UiRect{AREA_X, AREA_Y, AREA_W, AREA_H}, MAX_DELAY, stars);
}

void MenuStars::UpdateStars() {
  if (UIManager::selfInstance && UIManager::selfInstance->topPanel)
    UIManager::selfInstance->topPanel->UpdateStars();
}
