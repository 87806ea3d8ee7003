/*
 * Plays keyframed curves onto a tree of scene nodes, and reads and writes those curves as JSON.
 * Apply wraps the time of a looping clip, samples each curve and sets the result on the node its
 * path names. When loading, a curve's property is read before its keys, because it decides the
 * shape of a key.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/RecordFields.h"
#include "platform/math/Quat.h"
#include "platform/scene/SceneNode.h"

namespace rg {

Vec3 AnimationCurve::Sample(float time) const {
  if (keys.empty()) return {};
  // Times outside the keys hold the first or last value; this also ensures that the search below
  // finds a key that has another before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Of several keys with equal times the last one becomes `a`, so two keys at the same time make a
  // jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  // A switch is not blended: it holds the earlier key's value until the next key's time.
  if (property == AnimatedProperty::Active) return a.value;
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  if (property == AnimatedProperty::LocalEulerAngles) {
    // Turns are blended as whole rotations, so the returned angles may differ from a blend of each
    // angle by itself.
    Quat q = Quat::Slerp(Quat::Euler(a.value), Quat::Euler(b.value), t);
    return q.EulerAngles();
  }
  // Between 2 at 1 s and 6 at 3 s, time 1.5 gives t = 0.25 and a value of 3.
  return a.value + (b.value - a.value) * t;
}

float AnimationClip::Length() const {
  float length = 0;
  for (const auto& c : curves)
    if (!c.keys.empty()) length = std::max(length, c.keys.back().time);
  return length;
}

void AnimationClip::Apply(SceneNode& root, float time) const {
  float length = Length();
  // With a length of 2, time 5 becomes 1 and time 2 becomes 0. The length test keeps `fmod` from
  // dividing by zero, which would give NaN.
  if (loop && length > 0) time = std::fmod(time, length);
  for (const auto& curve : curves) {
    SceneNode* node = curve.path.empty() ? &root : root.Find(curve.path);
    if (!node || curve.keys.empty()) continue;
    Vec3 v = curve.Sample(time);
    switch (curve.property) {
      case AnimatedProperty::LocalPosition:
        node->SetLocalPosition(v);
        break;
      case AnimatedProperty::LocalEulerAngles:
        node->SetLocalRotation(Quat::Euler(v));
        break;
      case AnimatedProperty::LocalScale:
        node->SetLocalScale(v);
        break;
      case AnimatedProperty::Active:
        node->SetActive(v.x != 0.0f);
        break;
    }
  }
}

namespace {

// Reads one key; empty, or what is wrong with it.
std::string LoadKey(Keyframe& key, const Json& j, AnimatedProperty property) {
  const bool active = property == AnimatedProperty::Active;
  std::size_t want = active ? 2 : 4;
  if (!j.is_array() || j.size() != want)
    return (active ? "expected [time, 0 or 1], got " : "expected [time, x, y, z], got ") + codec::Describe(j);
  float v[4] = {};
  for (std::size_t i = 0; i < want; ++i) {
    if (std::string why = codec::OutOfFloatRange(j[i]); !why.empty()) return why;
    if (!codec::ReadFloats(j[i], &v[i], 1)) return "expected numbers, got " + codec::Describe(j[i]);
  }
  key.time = v[0];
  // For Active only `v[1]` was read; y and z stay 0, and x is the flag that Apply tests and
  // DumpKeys writes back.
  key.value = {v[1], v[2], v[3]};
  return {};
}

constexpr const char* kCurveNeedsKeys = "a curve needs \"keys\", a list of [time, x, y, z] (or [time, 0|1] for Active)";

// The keys of a curve, shaped by its property, which is read before them.
bool LoadKeys(AnimationCurve& out, const Json& j, LoadContext& ctx, const std::string& path) {
  // Bad input is reported through `ctx` and the result is still true, so the return value does not
  // tell whether the keys were good.
  if (!j.is_array()) {
    ctx.Error(path, kCurveNeedsKeys);
    return true;
  }
  out.keys.clear();
  if (std::string why = codec::TooLong(j); !why.empty()) {
    ctx.Error(path, why);
    return true;
  }
  float last = -1e30f;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string keyPath = path + "/" + std::to_string(i);
    Keyframe k;
    if (std::string why = LoadKey(k, j[i], out.property); !why.empty()) {
      ctx.Error(keyPath, why);
      // A malformed key is dropped without touching `last`, so the next key is compared with the
      // last one that could be read.
      continue;
    }
    // Equal times are accepted. A key that goes back in time is reported but still added.
    if (k.time < last) ctx.Error(keyPath, "key times must not decrease");
    last = k.time;
    out.keys.push_back(k);
  }
  return true;
}

Json DumpKeys(const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const auto& k : curve.keys)
    keys.push_back(curve.property == AnimatedProperty::Active ? Json::array({k.time, k.value.x})
                                                              : Json::array({k.time, k.value.x, k.value.y, k.value.z}));
  return keys;
}

// The table is built on first use and then shared. "property" must stay ahead of "keys", since
// LoadKeys reads `out.property` to choose between two and four numbers per key.
const RecordFields<AnimationCurve>& CurveFields() {
  static const RecordFields<AnimationCurve> fields =
      RecordFields<AnimationCurve>("a curve")
          .Field("path", &AnimationCurve::path)
          .Field("property", &AnimationCurve::property)
          .Required("a curve needs \"property\": one of " + EnumTable::Of<AnimatedProperty>().NameList())
          .Field("keys", LoadKeys, DumpKeys, nullptr, "")
          .Required(kCurveNeedsKeys, MissingAt::Key);
  return fields;
}

const RecordFields<AnimationClip>& ClipFields() {
  static const RecordFields<AnimationClip> fields =
      RecordFields<AnimationClip>("a clip").Field("loop", &AnimationClip::loop).Field("curves", &AnimationClip::curves);
  return fields;
}

}  // namespace

bool FieldCodec<AnimationCurve>::Load(AnimationCurve& out, const Json& j, LoadContext& ctx, const std::string& path) {
  return CurveFields().Load(out, j, ctx, path);
}

Json FieldCodec<AnimationCurve>::Dump(const AnimationCurve& curve) { return CurveFields().Dump(curve); }

bool FieldCodec<AnimationClip>::Load(AnimationClip& out, const Json& j, LoadContext& ctx, const std::string& path) {
  return ClipFields().Load(out, j, ctx, path);
}

Json FieldCodec<AnimationClip>::Dump(const AnimationClip& clip) { return ClipFields().Dump(clip); }

}  // namespace rg
