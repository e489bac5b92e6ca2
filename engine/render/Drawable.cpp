/*
 * Keeps the draw list compact: enabling appends, and disabling moves the last entry into the freed
 * slot, which is quick but changes the order.
 */
#include "engine/render/Drawable.h"

namespace eng {

Drawable::~Drawable() {
  if (slot_ >= 0) Drawable::OnDisable();
}

void Drawable::OnEnable() {
  if (slot_ >= 0) return;
  auto& all = List();
  slot_ = static_cast<int>(all.size());
  sequence_ = nextSequence_++;
  all.push_back(this);
}

void Drawable::OnDisable() {
  if (slot_ < 0) return;
  auto& all = List();
  Drawable* last = all.back();
  all[slot_] = last;
  last->slot_ = slot_;
  all.pop_back();
  // Cleared last, because the entry moved above may be this object itself.
  slot_ = -1;
}

}  // namespace eng
