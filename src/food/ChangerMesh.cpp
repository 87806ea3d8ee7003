/*
 * Collects the mesh filters below the node and switches the nodes of the first two in turn;
 * further ones are collected but left as they are.
 */
#include "food/ChangerMesh.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ChangerMesh::Awake() {
  for (MeshFilter* filter : Node().GetComponentsInChildren<MeshFilter>(true)) _meshFilter.emplace_back(filter);
  Show(true);
}

void ChangerMesh::ChangeMesh() { Show(false); }

void ChangerMesh::Show(bool first) {
  if (_meshFilter.size() > 0 && _meshFilter[0]) _meshFilter[0]->Node().SetActive(first);
  if (_meshFilter.size() > 1 && _meshFilter[1]) _meshFilter[1]->Node().SetActive(!first);
}

}  // namespace rg
