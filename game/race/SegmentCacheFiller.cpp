#include "game/race/SegmentCacheFiller.h"

#include "game/race/GameDrift.h"
#include "game/track/Segments.h"

void SegmentCacheFiller::Update() {
  // A copy takes a couple of milliseconds: racing frames are left alone, and a segment the
  // race needs before its turn is made as it is laid.
  if (GameDrift::main && GameDrift::main->status == GameDrift::RUN) return;
  if (!Segments::CacheOneMore()) SetEnabled(false);
}
