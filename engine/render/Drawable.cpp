#include "engine/render/Drawable.h"

namespace eng {

Drawable::~Drawable() {
  if (slot_ >= 0) Drawable::OnDisable();
}

void Drawable::OnEnable() {
  if (slot_ >= 0) return;
  slot_ = static_cast<int>(all_.size());
  sequence_ = nextSequence_++;
  all_.push_back(this);
}

void Drawable::OnDisable() {
  if (slot_ < 0) return;
  Drawable* last = all_.back();
  all_[slot_] = last;
  last->slot_ = slot_;
  all_.pop_back();
  slot_ = -1;
}

}  // namespace eng
