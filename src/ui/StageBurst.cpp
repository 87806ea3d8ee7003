/*
 * On waking, subscribes to the current stage channel; a report from a node with a stage changer
 * moves one shared particle copy to the right spot and plays it.
 */
#include "ui/StageBurst.h"

#include "hand/GripPoint.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/StageChannel.h"
#include "movable/PointRelease.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void StageBurst::Awake() {
  StageChannel::Current().onStageComplete.Add(*this, [this](SceneNode& by) {
    // A report from a node without a changer moves no stage on.
    if (by.GetComponent<ChangerStateLevel>()) Play(by);
  });
}

void StageBurst::Play(SceneNode& reporter) {
  if (!burst) return;
  Vec3 at = reporter.Position();
  // The reporter's position stays only as the fallback when there is no gripper or it has no
  // current release point.
  if (Scene* scene = GetScene())
    if (const GripPoint* grip = scene->FindFirstObjectOfType<GripPoint>(true))
      if (const PointRelease* release = grip->CurrentPointRelease())
        at = release->Node().Position() + Vec3{0, kHeight, 0};
  // Made at the first burst, then moved and replayed for later ones.
  if (!burst_) burst_ = Instantiate(*burst);
  SceneNode* node = burst_.get();
  if (!node) return;
  node->SetPosition(at);
  if (auto* particles = node->GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace rg
