#include "ui/StageBurst.h"

#include "hand/GripPoint.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "level_flow/ChangerStateLevel.h"
#include "movable/PointRelease.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void StageBurst::Awake() {
  ChangeStateLevelUtils::OnStageComplete.Add(*this, [this](SceneNode& by) {
    // A report from a node without a changer moves no stage on; reports come from every
    // engine's level, and only this scene's own count here.
    if (by.GetComponent<ChangerStateLevel>() && SceneHost::CurrentScene() == GetScene()) Play(by);
  });
}

void StageBurst::Play(SceneNode& reporter) {
  if (!burst) return;
  Vec3 at = reporter.Position();
  if (Scene* scene = GetScene())
    if (const GripPoint* grip = scene->FindFirstObjectOfType<GripPoint>(true))
      if (const PointRelease* release = grip->CurrentPointRelease())
        at = release->Node().Position() + Vec3{0, kHeight, 0};
  if (!burst_) burst_ = Instantiate(*burst);
  SceneNode* node = burst_.get();
  if (!node) return;
  node->SetPosition(at);
  if (auto* particles = node->GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace rg
