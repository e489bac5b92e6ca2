/*
 * Plays keyframed clips chosen by one integer parameter. SetInteger only stores the value; Step,
 * run from LateUpdate, compares it with the current state and either enters the selected state or
 * advances the clip's time, poses the targets through Sample, SampleTrack and Apply, and reports
 * due events through FireEvents. Read fills the states from the template but puts off finding the
 * track targets until the tree is built; Apply skips a track whose target is null. current_ is -1
 * while no state has been entered, and time_ counts seconds within the current clip.
 */
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace eng {

ZORVAN_COMPONENT(Animator);

namespace {

int ValueCount(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position:
    case AnimProperty::Scale: return 2;
    case AnimProperty::Rotation:
    case AnimProperty::Alpha: return 1;
    case AnimProperty::Color: return 4;
  }
  return 1;
}

// Needs at least one key, which Read enforces and Sample checks. Outside the keys' range the
// nearest end key holds. Between two keys the later key's ease shapes the blend: with values 1 at
// 0.2 s and 2 at 0.6 s, a linear ease at 0.3 s gives u = 0.25 and the value 1.25.
void SampleTrack(const AnimTrack& tr, float t, float out[4]) {
  const auto& k = tr.keys;
  if (t <= k.front().time) {
    std::copy(k.front().value, k.front().value + 4, out);
    return;
  }
  if (t >= k.back().time) {
    std::copy(k.back().value, k.back().value + 4, out);
    return;
  }
  // Stops at the first key at or after t. Two keys may share a time to make a jump: with keys at
  // 0, 0.5, 0.5 and 1, t = 0.5 still ends on the first of the pair, and a slightly later t blends
  // from the second.
  size_t i = 1;
  while (i < k.size() && k[i].time < t) ++i;
  const AnimKey& a = k[i - 1];
  const AnimKey& b = k[i];
  float span = b.time - a.time;
  float u = span > 0.0f ? Ease::Evaluate(b.ease, (t - a.time) / span) : 1.0f;
  for (int j = 0; j < 4; ++j) out[j] = a.value[j] + (b.value[j] - a.value[j]) * u;
}

template <class T>
T* PartOf(AnimTrack& tr) {
  // A track has one property, so its lookups ask for the same T each time and the cast below
  // holds. A missing component leaves part null and is looked for again at the next apply.
  if (!tr.part) tr.part = tr.target->GetComponent<T>();
  return static_cast<T*>(tr.part);
}

void Apply(AnimTrack& tr, const float v[4]) {
  GameObject* g = tr.target;
  if (!g) return;
  switch (tr.property) {
    case AnimProperty::Position:
      if (auto* rt = PartOf<RectTransform>(tr)) rt->anchoredPosition = {v[0], v[1]};
      break;
    case AnimProperty::Scale: {
      // Keys hold only x and y, so z is read back and kept. Rotation below keeps x and y in the
      // same way.
      Vec3 s = g->transform().localScale();
      g->transform().SetLocalScale({v[0], v[1], s.z});
      break;
    }
    case AnimProperty::Rotation: {
      Vec3 e = g->transform().localEulerAngles();
      g->transform().SetLocalEulerAngles({e.x, e.y, v[0]});
      break;
    }
    case AnimProperty::Color:
      if (auto* gr = PartOf<Graphic>(tr)) gr->color = {v[0], v[1], v[2], v[3]};
      break;
    case AnimProperty::Alpha:
      if (auto* rt = PartOf<RectTransform>(tr)) rt->alpha = v[0];
      break;
  }
}

}  // namespace

void Animator::SetInteger(std::string_view name, int value) {
  if (name == ANIM_STATE) param_ = value;
}

int Animator::GetInteger(std::string_view name) const { return name == ANIM_STATE ? param_ : 0; }

int Animator::Find(int value) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].when == value) return static_cast<int>(i);
  return -1;
}

float Animator::GetCurrentStateLength() const {
  // Before a state is entered, this falls back to the one the parameter selects, so the length is
  // known ahead of the first update; 0 when none matches.
  int s = current_ >= 0 ? current_ : Find(param_);
  return s >= 0 ? states[s].clip.length : 0.0f;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 ? states[current_].name : none;
}

void Animator::Enter(int stateIndex) {
  current_ = stateIndex;
  time_ = 0.0f;
  // The pose comes before the events, so a receiver called at time 0 finds the targets already in
  // place.
  Sample();
  // Events at time 0 fire on entry.
  if (current_ >= 0) FireEvents(-1.0f, 0.0f);
}

// Fires the events in the span (from, to], which leaves out from itself: an event at 0.5 fires in
// the step from 0.4 to 0.5 and not again in the step from 0.5 to 0.6. Passing -1 as from lets
// events at time 0 through.
void Animator::FireEvents(float from, float to) {
  if (current_ < 0) return;
  // The receiver may switch the state from inside an event; stop at a switch.
  const int state = current_;
  // The receiver is looked for only when an event falls due, which is seldom.
  AnimationEventReceiver* receiver = nullptr;
  bool looked = false;
  for (const AnimEvent& e : states[state].clip.events) {
    if (!(e.time > from && e.time <= to)) continue;
    if (!looked) {
      receiver = gameObject()->GetComponentInParent<AnimationEventReceiver>();
      looked = true;
    }
    if (!receiver) return;
    receiver->OnAnimationEvent(e.function);
    if (current_ != state) return;
  }
}

void Animator::Sample() {
  if (current_ < 0) return;
  float v[4];
  for (AnimTrack& tr : states[current_].clip.tracks) {
    if (tr.keys.empty()) continue;
    SampleTrack(tr, time_, v);
    Apply(tr, v);
  }
}

void Animator::Step(float dt) {
  // When no state names the parameter's value, want is -1 and the current clip plays on. Setting
  // the value the current state already has does not restart it.
  int want = Find(param_);
  if (want >= 0 && (current_ < 0 || states[current_].when != param_)) {
    Enter(want);
    return;  // the new state's first frame shows its first keys
  }
  if (current_ < 0) return;
  const AnimClip& clip = states[current_].clip;
  float from = time_;
  float to = time_ + dt;
  if (clip.loop && clip.length > 0.0f) {
    if (to >= clip.length) {
      // Wrapping splits the step in two. With length 1, time 0.9 and dt 0.3, to is 1.2: events in
      // (0.9, 1] fire here, then to becomes 0.2 and from -1, so the last call fires those from 0
      // up to 0.2.
      FireEvents(from, clip.length);
      // A receiver may have entered another state or reset the animator; going on would write the
      // old clip's time into it.
      if (current_ < 0 || &states[current_].clip != &clip) return;
      from = -1.0f;
      while (to >= clip.length) to -= clip.length;
    }
  } else {
    // Without looping, time stops at the clip's length: 0.9 plus 0.3 on a length of 1 gives 1.
    // After that from equals to, so events at the end do not fire again, while Sample keeps
    // applying the last pose.
    to = std::min(to, std::max(clip.length, from));
  }
  time_ = to;
  Sample();
  FireEvents(from, to);
}

void Animator::OnEnable() {
  // Shown again: the state the parameter selects restarts at the next update.
  current_ = -1;
  time_ = 0.0f;
}

void Animator::LateUpdate() { Step(realTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Read(const Fields& f) {
  f.Get("realTime", realTime);
  if (!f.Has("states")) return;
  const auto& js = f.json().at("states");
  // The reads after each check rely on Fail not returning.
  if (!js.is_array()) f.Fail("states", "must be a list of states");
  states.clear();
  for (size_t si = 0; si < js.size(); ++si) {
    const auto& sj = js[si];
    std::string where = "states[" + std::to_string(si) + "]";
    if (!sj.is_object()) f.Fail(where, "must be an object");
    AnimatorState st;
    if (sj.contains("name") && sj["name"].is_string()) st.name = sj["name"].get<std::string>();
    if (!sj.contains("when") || !sj["when"].is_number_integer())
      f.Fail(where, "needs \"when\": the AnimState value that plays it");
    st.when = sj["when"].get<int>();
    // Find returns the first match, so a second state with the same value could not be selected.
    if (std::any_of(states.begin(), states.end(), [&](const AnimatorState& o) { return o.when == st.when; }))
      f.Fail(where, "a second state for AnimState " + std::to_string(st.when));
    if (sj.contains("loop")) {
      if (!sj["loop"].is_boolean()) f.Fail(where + ".loop", "must be true or false");
      st.clip.loop = sj["loop"].get<bool>();
    }
    float end = 0.0f;
    if (sj.contains("tracks")) {
      const auto& tj = sj["tracks"];
      if (!tj.is_array()) f.Fail(where + ".tracks", "must be a list");
      for (size_t ti = 0; ti < tj.size(); ++ti) {
        std::string tw = where + ".tracks[" + std::to_string(ti) + "]";
        const auto& t = tj[ti];
        if (!t.is_object()) f.Fail(tw, "must be an object");
        AnimTrack tr;
        if (t.contains("path")) {
          if (!t["path"].is_string()) f.Fail(tw + ".path", "must be a relative object path");
          tr.path = t["path"].get<std::string>();
        }
        if (!t.contains("property") || !t["property"].is_string()) f.Fail(tw, "needs \"property\"");
        std::string prop = t["property"].get<std::string>();
        // The index is cast to AnimProperty, so these names must keep that enum's order: color, at
        // 3, becomes AnimProperty::Color.
        static const char* PROPS[] = {"position", "scale", "rotation", "color", "alpha"};
        int pi = -1;
        for (int i = 0; i < 5; ++i)
          if (prop == PROPS[i]) pi = i;
        if (pi < 0) f.Fail(tw + ".property", "must be position, scale, rotation, color or alpha");
        tr.property = static_cast<AnimProperty>(pi);
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) f.Fail(tw, "needs a list of \"keys\"");
        const int n = ValueCount(tr.property);
        for (size_t ki = 0; ki < t["keys"].size(); ++ki) {
          const auto& kj = t["keys"][ki];
          std::string kw = tw + ".keys[" + std::to_string(ki) + "]";
          if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || !kj.contains("v"))
            f.Fail(kw, "must be { \"t\": seconds, \"v\": value }");
          AnimKey key;
          key.time = kj["t"].get<float>();
          const auto& v = kj["v"];
          if (n == 1 && v.is_number()) {
            key.value[0] = v.get<float>();
          } else {
            if (!v.is_array() || static_cast<int>(v.size()) != n)
              f.Fail(kw + ".v", "needs " + std::to_string(n) + " numbers for " + prop);
            for (int j = 0; j < n; ++j) {
              if (!v[j].is_number()) f.Fail(kw + ".v", "must hold numbers");
              key.value[j] = v[j].get<float>();
            }
          }
          if (kj.contains("ease")) {
            // Cast to EaseType by index, so the order must match that enum too.
            static const char* EASES[] = {"linear", "inSine", "outSine", "outBack", "outElastic"};
            std::string e = kj["ease"].is_string() ? kj["ease"].get<std::string>() : "";
            int ei = -1;
            for (int i = 0; i < 5; ++i)
              if (e == EASES[i]) ei = i;
            if (ei < 0) f.Fail(kw + ".ease", "must be linear, inSine, outSine, outBack or outElastic");
            key.ease = static_cast<EaseType>(ei);
          }
          // Equal times are allowed; SampleTrack's scan depends on the order.
          if (!tr.keys.empty() && key.time < tr.keys.back().time) f.Fail(kw, "keys must come in time order");
          end = std::max(end, key.time);
          tr.keys.push_back(key);
        }
        st.clip.tracks.push_back(std::move(tr));
      }
    }
    if (sj.contains("events")) {
      const auto& ej = sj["events"];
      if (!ej.is_array()) f.Fail(where + ".events", "must be a list");
      for (size_t ei = 0; ei < ej.size(); ++ei) {
        const auto& e = ej[ei];
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("fn") || !e["fn"].is_string())
          f.Fail(where + ".events[" + std::to_string(ei) + "]", "must be { \"t\": seconds, \"fn\": \"Method\" }");
        st.clip.events.push_back({e["t"].get<float>(), e["fn"].get<std::string>()});
        end = std::max(end, e["t"].get<float>());
      }
      // A stable sort keeps events with the same time in the order the template lists them.
      std::stable_sort(st.clip.events.begin(), st.clip.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // The length defaults to the latest key or event: a last key at 0.5 and an event at 0.8 give
    // 0.8. An explicit 1 holds the last pose for the extra time; 0.7 is rejected, as the event
    // would lie beyond the end.
    st.clip.length = end;
    if (sj.contains("length")) {
      if (!sj["length"].is_number() || sj["length"].get<float>() < end)
        f.Fail(where + ".length", "must be a number of seconds no shorter than its last key or event");
      st.clip.length = sj["length"].get<float>();
    }
    states.push_back(std::move(st));
  }
  // Track targets are objects below the animator's; they exist once the tree is built.
  f.AfterBuild([this, file = f.file(), base = f.objectPath()](GameObject* root) {
    for (size_t si = 0; si < states.size(); ++si)
      for (AnimTrack& tr : states[si].clip.tracks) {
        // Base Panel and path Icon give Panel/Icon; an empty path gives Panel, and an empty base
        // gives Icon.
        std::string full = tr.path.empty() ? base : base.empty() ? tr.path : base + "/" + tr.path;
        tr.target = root ? root->Find(full) : nullptr;
        // A cached component belongs to the previous target, so it is dropped with it.
        tr.part = nullptr;
        if (!tr.target)
          throw TemplateError(file + ": animator at '" + (base.empty() ? std::string(".") : base) + "': state '" +
                              states[si].name + "': no object at track path '" + tr.path + "'");
      }
  });
}

}  // namespace eng
