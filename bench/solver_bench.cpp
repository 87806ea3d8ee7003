// One solve of a six-joint chain (five bones) toward a target that moves every iteration,
// as the arm does while the player steers. Goal: at most 5 microseconds per solve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/solvers/ChainIKSolver.h"

namespace {

void BM_ChainSolveSixJoints(benchmark::State& state) {
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  rg::SceneNode* parent = nullptr;
  for (int i = 0; i < 6; ++i) {
    rg::SceneNode& j = scene.CreateNode("j" + std::to_string(i), parent);
    if (parent) j.SetLocalPosition({0, 0.4f, 0.05f});
    parent = &j;
  }
  rg::SceneNode& target = scene.CreateNode("target");
  auto& solver = parent->AddComponent<rg::ChainIKSolver>();
  solver.root = scene.Find("j0");
  solver.target = &target;
  solver.IsMove = true;

  float phase = 0;
  for (auto _ : state) {
    phase += 0.01f;
    target.SetPosition({std::sin(phase) * 1.2f, 0.8f + 0.3f * std::cos(phase * 0.7f), 0.6f});
    solver.Solve();
    benchmark::DoNotOptimize(parent->Position());
  }
}
BENCHMARK(BM_ChainSolveSixJoints);

// Far out of reach: the straight stretch, the cheapest path.
void BM_ChainSolveUnreachable(benchmark::State& state) {
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  rg::SceneNode* parent = nullptr;
  for (int i = 0; i < 6; ++i) {
    rg::SceneNode& j = scene.CreateNode("j" + std::to_string(i), parent);
    if (parent) j.SetLocalPosition({0, 0.4f, 0});
    parent = &j;
  }
  rg::SceneNode& target = scene.CreateNode("target");
  auto& solver = parent->AddComponent<rg::ChainIKSolver>();
  solver.root = scene.Find("j0");
  solver.target = &target;
  float phase = 0;
  for (auto _ : state) {
    phase += 0.01f;
    target.SetPosition({std::sin(phase) * 10, 5, std::cos(phase) * 10});
    solver.Solve();
    benchmark::DoNotOptimize(parent->Position());
  }
}
BENCHMARK(BM_ChainSolveUnreachable);

}  // namespace

BENCHMARK_MAIN();
