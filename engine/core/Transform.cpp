/*
 * Works out world placements on demand and keeps the list of observed objects that changed. A read
 * of a stale transform refreshes it, first bringing its parent up to date, and registers it with
 * that parent. A local change runs the other way, noting the object once and spreading staleness
 * down through the registered children. The world setters convert into the parent's space and
 * finish in the local setters, so they take that same path.
 */
#include "engine/core/Transform.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
std::vector<GameObject*>& ChangedList() {
  static auto* list = new std::vector<GameObject*>();  // outlives every object
  return *list;
}
}  // namespace

void Transform::Note() {
  noted_ = true;
  ChangedList().push_back(owner_);
}

// Blanks the entry instead of erasing it, so the other objects keep their order; TakeChanged skips
// the null.
void Transform::Unnote() {
  if (!noted_) return;
  noted_ = false;
  auto& list = ChangedList();
  for (auto& g : list)
    if (g == owner_) g = nullptr;
}

void Transform::TakeChanged(std::vector<GameObject*>& out) {
  out.clear();
  auto& list = ChangedList();
  for (GameObject* g : list) {
    if (!g) continue;
    // Clearing the flag lets the next change list the object again; left set, Changed() would
    // never note it.
    g->transform().noted_ = false;
    out.push_back(g);
  }
  list.clear();
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// Scales first, then rotates about z. With z = 90 and scale (2, 1) the result is a = 0, b = 2, c =
// -1, d = 0, so local (1, 0) lands at (0, 2) plus the position.
Transform::Affine Transform::LocalMatrix() const {
  float r = localEuler_.z * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y,
          localPosition_.x, localPosition_.y};
}

void Transform::MarkStale() {
  stale_ = true;
  if (freshOverflow_) {
    for (const auto& child : owner_->children())
      if (!child->transform().stale_) child->transform().MarkStale();
  } else {
    for (int i = 0; i < freshCount_; ++i)
      if (!fresh_[i]->stale_) fresh_[i]->MarkStale();
  }
  // The children just marked register again when next refreshed, so the notes can start empty.
  freshCount_ = 0;
  freshOverflow_ = false;
}

void Transform::NoteFresh(Transform* child) const {
  if (freshOverflow_) return;
  if (freshCount_ == FRESH_ROOM) {
    freshOverflow_ = true;
    return;
  }
  fresh_[freshCount_++] = child;
}

// Compacts the notes in place and drops every occurrence of the child: [A, B, A] without A becomes
// [B]. The overflow flag stays as it is, since unnoted children may still be fresh.
void Transform::ForgetFresh(const Transform* child) {
  int kept = 0;
  for (int i = 0; i < freshCount_; ++i)
    if (fresh_[i] != child) fresh_[kept++] = fresh_[i];
  freshCount_ = static_cast<uint8_t>(kept);
}

void Transform::Refresh() const {
  const Affine m = LocalMatrix();
  const Transform* p = parent();
  if (!p) {
    world_ = {localPosition_.z, m, localEuler_, localScale_};
  } else {
    // Kept() refreshes a stale parent first, recursing up the chain, so w is current before it is
    // composed.
    const World& w = p->Kept();
    const Affine& q = w.m;
    // Parent map times local map: an unrotated parent at x = 10 with scale 2 puts a child at local
    // x = 3 at 2 * 3 + 10 = 16.
    world_.m = {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b,   q.a * m.c + q.c * m.d,
                q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
    world_.euler = w.euler + localEuler_;
    world_.scale = {w.scale.x * localScale_.x, w.scale.y * localScale_.y, w.scale.z * localScale_.z};
    world_.z = w.z + localPosition_.z;
    // Without this note the parent's next MarkStale would miss this child and leave it with an old
    // placement.
    p->NoteFresh(const_cast<Transform*>(this));
  }
  stale_ = false;
}

Vec3 Transform::position() const {
  const World& w = Kept();
  return {w.m.tx, w.m.ty, w.z};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vec2 local = p->InverseTransformPoint(world.xy());
  SetLocalPosition({local.x, local.y, world.z - p->position().z});
}

Vec3 Transform::eulerAngles() const {
  const Vec3 e = Kept().euler;
  return {Mathf::Repeat(e.x, 360.0f), Mathf::Repeat(e.y, 360.0f), Mathf::Repeat(e.z, 360.0f)};
}

// The difference is stored unwrapped: world 10 under a parent at 350 gives local -340, which sums
// back to 10.
void Transform::SetEulerAngles(Vec3 world) {
  Vec3 parentE{};
  if (Transform* p = parent()) parentE = p->eulerAngles();
  SetLocalEulerAngles({world.x - parentE.x, world.y - parentE.y, world.z - parentE.z});
}

Vec3 Transform::lossyScale() const { return Kept().scale; }

Vec2 Transform::TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Affine& m = WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  // A scale of zero on x or y flattens the map and leaves no inverse, so a default point is
  // returned instead of dividing by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float dx = world.x - m.tx, dy = world.y - m.ty;
  return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det};
}

// Applies only the world rotation, leaving out scale and position, so the vector keeps its length.
Vec2 Transform::TransformDirection(Vec2 local) const {
  float r = eulerAngles().z * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

Vec2 Transform::right() const { return TransformDirection({1.0f, 0.0f}); }
Vec2 Transform::up() const { return TransformDirection({0.0f, 1.0f}); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  owner_->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  GameObject* g = owner_->Find(path);
  return g ? &g->transform() : nullptr;
}

}  // namespace eng
