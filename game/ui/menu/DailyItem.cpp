/*
 * Binds the parts of one daily reward row to its template fields and holds no logic; the daily
 * panel tests each pointer before using it, so a template may leave parts out.
 */
#include "game/ui/menu/DailyItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

ZORVAN_COMPONENT(DailyItem);

void DailyItem::Read(const eng::Fields& f) {
  f.Ref("animater", animater);
  f.Ref("imgBottom", imgBottom);
  f.Ref("labDay", labDay);
  f.Ref("labIndex", labIndex);
  f.Ref("imgDone", imgDone);
  f.Ref("imgWait", imgWait);
  f.Ref("labReward", labReward);
  f.Ref("rewardGo", rewardGo);
  f.Ref("carGo", carGo);
  f.Ref("imgCar", imgCar);
  f.Ref("imgToday", imgToday);
}
