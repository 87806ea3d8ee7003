/*
 * Keeps the current host in one file-level pointer, not owned, which MakeCurrent swaps and the
 * static getters read.
 */
#include "platform/scene/SceneHost.h"

namespace rg {

namespace {
SceneHost* current = nullptr;
}

SceneHost* SceneHost::Current() { return current; }

Scene* SceneHost::CurrentScene() { return current && current->HasScene() ? &current->ActiveScene() : nullptr; }

SceneHost* SceneHost::MakeCurrent(SceneHost* host) {
  SceneHost* previous = current;
  current = host;
  return previous;
}

}  // namespace rg
