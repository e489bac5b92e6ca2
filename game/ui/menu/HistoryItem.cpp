/*
 * Binds the background and labels of one history row to its template fields, for the history panel
 * to fill.
 */
#include "game/ui/menu/HistoryItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

ZORVAN_COMPONENT(HistoryItem);

void HistoryItem::Read(const eng::Fields& f) {
  f.Ref("imgBottom", imgBottom);
  f.Ref("labIndex", labIndex);
  f.Ref("labDate", labDate);
  f.Ref("labScore", labScore);
}
