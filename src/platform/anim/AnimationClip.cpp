#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/FieldCodecs.h"
#include "platform/math/Quat.h"
#include "platform/scene/SceneNode.h"

namespace rg {

Vec3 AnimationCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (property == AnimatedProperty::Active) return a.value;
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  if (property == AnimatedProperty::LocalEulerAngles) {
    Quat q = Quat::Slerp(Quat::Euler(a.value), Quat::Euler(b.value), t);
    return q.EulerAngles();
  }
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
  if (loop && length > 0) time = std::fmod(time, length);
  for (const auto& curve : curves) {
    SceneNode* node = curve.path.empty() ? &root : root.Find(curve.path);
    if (!node || curve.keys.empty()) continue;
    Vec3 v = curve.Sample(time);
    switch (curve.property) {
      case AnimatedProperty::LocalPosition: node->SetLocalPosition(v); break;
      case AnimatedProperty::LocalEulerAngles: node->SetLocalRotation(Quat::Euler(v)); break;
      case AnimatedProperty::LocalScale: node->SetLocalScale(v); break;
      case AnimatedProperty::Active: node->SetActive(v.x != 0.0f); break;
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
  key.value = {v[1], v[2], v[3]};
  return {};
}

}  // namespace

bool FieldCodec<AnimationCurve>::Load(AnimationCurve& out, const Json& j, LoadContext& ctx,
                                      const std::string& path) {
  if (!j.is_object()) return false;
  for (const auto& [key, value] : j.items())
    if (key != "path" && key != "property" && key != "keys")
      ctx.Error(path + "/" + key, "unknown key '" + key + "' in a curve (expected path, property, keys)");
  if (j.contains("path")) codec::LoadValue(out.path, j["path"], ctx, path + "/path");
  if (!j.contains("property")) {
    ctx.Error(path, "a curve needs \"property\": one of " + EnumTable::Of<AnimatedProperty>().NameList());
    return true;
  }
  codec::LoadValue(out.property, j["property"], ctx, path + "/property");
  if (!j.contains("keys") || !j["keys"].is_array()) {
    ctx.Error(path + "/keys", "a curve needs \"keys\", a list of [time, x, y, z] (or [time, 0|1] for Active)");
    return true;
  }
  out.keys.clear();
  if (std::string why = codec::TooLong(j["keys"]); !why.empty()) {
    ctx.Error(path + "/keys", why);
    return true;
  }
  float last = -1e30f;
  for (std::size_t i = 0; i < j["keys"].size(); ++i) {
    const std::string keyPath = path + "/keys/" + std::to_string(i);
    Keyframe k;
    if (std::string why = LoadKey(k, j["keys"][i], out.property); !why.empty()) {
      ctx.Error(keyPath, why);
      continue;
    }
    if (k.time < last) ctx.Error(keyPath, "key times must not decrease");
    last = k.time;
    out.keys.push_back(k);
  }
  return true;
}

Json FieldCodec<AnimationCurve>::Dump(const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const auto& k : curve.keys)
    keys.push_back(curve.property == AnimatedProperty::Active
                       ? Json::array({k.time, k.value.x})
                       : Json::array({k.time, k.value.x, k.value.y, k.value.z}));
  return Json{{"path", curve.path},
              {"property", FieldCodec<AnimatedProperty>::Dump(curve.property)},
              {"keys", keys}};
}

bool FieldCodec<AnimationClip>::Load(AnimationClip& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
  if (!j.is_object()) return false;
  for (const auto& [key, value] : j.items()) {
    if (key == "loop")
      codec::LoadValue(out.loop, value, ctx, path + "/loop");
    else if (key == "curves")
      codec::LoadValue(out.curves, value, ctx, path + "/curves");
    else
      ctx.Error(path + "/" + key, "unknown key '" + key + "' in a clip (expected loop, curves)");
  }
  return true;
}

Json FieldCodec<AnimationClip>::Dump(const AnimationClip& clip) {
  return Json{{"loop", clip.loop}, {"curves", FieldCodec<std::vector<AnimationCurve>>::Dump(clip.curves)}};
}

}  // namespace rg
