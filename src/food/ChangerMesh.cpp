/*
 * Switches two child nodes as a pair: the first mesh filter found shows while the second hides, or
 * the reverse, and filters beyond the second are left as they are.
 */
#include "food/ChangerMesh.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ChangerMesh::Awake() {
  for (MeshFilter* filter : Node().GetComponentsInChildren<MeshFilter>(true)) meshFilter_.emplace_back(filter);
  Show(true);
}

void ChangerMesh::ChangeMesh() { Show(false); }

void ChangerMesh::Show(bool first) {
  if (meshFilter_.size() > 0 && meshFilter_[0]) meshFilter_[0]->Node().SetActive(first);
  if (meshFilter_.size() > 1 && meshFilter_[1]) meshFilter_[1]->Node().SetActive(!first);
}

}  // namespace rg
