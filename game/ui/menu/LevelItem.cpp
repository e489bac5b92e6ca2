/*
 * Binds the three cells of a level row to its template fields, insisting on one entry per cell in
 * each list.
 */
#include "game/ui/menu/LevelItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

ZORVAN_COMPONENT(LevelItem);

namespace {
template <class T>
void ReadThree(const eng::Fields& f, const char* key, std::vector<T*>& out) {
  // Looks at the raw JSON, so a missing key, a value that is no array and a wrong count all give
  // the same message.
  if (!f.Has(key) || !f.json().at(key).is_array() || f.json().at(key).size() != LevelItem::COUNT)
    f.Fail(key, "needs three references, left to right");
  f.RefList(key, out);
}
}  // namespace

void LevelItem::Read(const eng::Fields& f) {
  ReadThree(f, "goItems", goItems);
  ReadThree(f, "imgLevelRanks", imgLevelRanks);
  ReadThree(f, "labLevelIndexs", labLevelIndexs);
  if (f.Has("goLocks")) ReadThree(f, "goLocks", goLocks);
}
