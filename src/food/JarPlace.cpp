/*
 * Sends the jar back to its start pose; where no jar was found at waking, letting go does nothing.
 */
#include "food/JarPlace.h"

#include "common/TransformStart.h"
#include "food/JarSeasonings.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace rg {

void JarPlace::Awake() { jarSeasonings_ = Node().GetComponentInChildren<JarSeasonings>(true); }

void JarPlace::Release() {
  if (JarSeasonings* jar = jarSeasonings_.get()) Return(*jar);
}

void JarPlace::Return(JarSeasonings& jar) {
  rg::TransformStart* start = jar.TransformStart();
  if (!start) return;
  SceneNode& node = jar.Node();
  Tweens::Move(&node, start->Position(), 0.5f);
  Tweens::Rotate(&node, start->Rotation().EulerAngles(), 0.5f);
  // The parent changes at once, while both tweens still have their half second to run.
  node.SetParent(start->Parent(), true);
}

}  // namespace rg
