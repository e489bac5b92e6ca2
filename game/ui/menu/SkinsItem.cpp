/*
 * Binds the parts of a garage row and finds its two buttons on first use, keeping the pointers for
 * later refills.
 */
#include "game/ui/menu/SkinsItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

ZORVAN_COMPONENT(SkinsItem);

void SkinsItem::Read(const eng::Fields& f) {
  f.Ref("imgSelect", imgSelect);
  f.Ref("imgCar", imgCar);
  f.Ref("goUnlock", goUnlock);
  f.Ref("labSpends", labSpends);
  f.Ref("goSelect", goSelect);
  f.Ref("txtSelect", txtSelect);
  f.Ref("animater", animater);
}

// The search includes inactive objects, because the garage hides goUnlock and goSelect before it
// asks for their buttons. A failed search is not remembered, so the next call tries again.
eng::Button* SkinsItem::UnlockButton() {
  if (!btnUnlock_ && goUnlock) btnUnlock_ = goUnlock->GetComponentInChildren<eng::Button>(true);
  return btnUnlock_;
}

eng::Button* SkinsItem::SelectButton() {
  if (!btnSelect_ && goSelect) btnSelect_ = goSelect->GetComponentInChildren<eng::Button>(true);
  return btnSelect_;
}
