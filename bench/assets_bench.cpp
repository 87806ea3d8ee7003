// Content speed. Goals: copying a 100-node template at most 0.2 ms; loading a 1,000-node
// scene file at most 50 ms; reporting n dangling references grows linearly with n (4,000 at
// most 4 times 1,000).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AllTypes.h"
#include "common/TransformStart.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/SceneLoader.h"
#include "platform/assets/Template.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace {

// A component with a few fields of the common kinds, one of them a reference.
struct Part : rg::Component {
  float speed = 1;
  int count = 0;
  rg::Vec3 offset;
  rg::Ref<rg::SceneNode> target;
};

// The names given here are the keys that the JSON builders below write, so a renamed type or field
// must change in both. Each benchmark calls this on entry, so it runs several times in one
// process.
void RegisterBenchTypes() {
  rg::app::RegisterAllTypes();
  rg::TypeRegistry::Instance()
      .Component<Part>("BenchPart")
      .Field("speed", &Part::speed)
      .Field("count", &Part::count)
      .Field("offset", &Part::offset)
      .Field("target", &Part::target);
}

// Root, 9 children, 10 grandchildren each: 100 nodes, two components on each.
rg::Template MakeTemplate() {
  auto root = std::make_unique<rg::SceneNode>("Crate");
  // Captures `root` by reference to aim every part at it, so it may run only before `root` is
  // moved out at the end.
  auto decorate = [&](rg::SceneNode& n, int i) {
    n.AddComponent<rg::TransformStart>();
    auto& p = n.AddComponent<Part>();
    p.count = i;
    p.offset = {0.1f * static_cast<float>(i), 0, 0};
    // All 100 references stay inside the template, the root's own pointing to itself.
    p.target = root.get();
    n.SetLocalPosition({static_cast<float>(i), 0, 0});
  };
  decorate(*root, 0);
  // Numbers the nodes depth first: the root is 0, Child0 is 1 with leaves 2 to 11, Child1 is 12,
  // and the last leaf of Child8 is 99.
  int index = 1;
  for (int c = 0; c < 9; ++c) {
    rg::SceneNode& child = root->CreateChild("Child" + std::to_string(c));
    decorate(child, index++);
    for (int g = 0; g < 10; ++g) decorate(child.CreateChild("Leaf" + std::to_string(g)), index++);
  }
  return rg::Template("bench#crate", std::move(root));
}

void BM_InstantiateTemplate100Nodes(benchmark::State& state) {
  RegisterBenchTypes();
  rg::Engine engine;
  rg::Scene& scene = engine.SetScene(std::make_unique<rg::Scene>("Bench"));
  const rg::Template crate = MakeTemplate();
  for (auto _ : state) {
    rg::SceneNode* copy = rg::Instantiate(crate, {1, 2, 3}, rg::Quat::Identity());
    benchmark::DoNotOptimize(copy);
    // Only the copying is timed. Removing the copy before the next round keeps the scene from
    // growing by 100 nodes per iteration.
    state.PauseTiming();
    rg::Destroy(copy);
    scene.FlushDestroys();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate100Nodes)->Unit(benchmark::kMicrosecond);

// 100 rooms of a table and 8 items, one item of each room a template instance: 1,000 nodes.
std::string MakeSceneJson() {
  std::string s = R"({"templates": {"item": {"name": "Item", "components": [{"type": "TransformStart"},
    {"type": "BenchPart", "speed": 2, "count": 1, "offset": [0, 1, 0]}]}}, "nodes": [)";
  // Each room adds itself, a table and 8 items, 10 nodes in all, so 100 rooms make 1,000.
  for (int r = 0; r < 100; ++r) {
    const std::string room = std::to_string(r);
    s += (r ? "," : "") + std::string(R"({"id": "room)") + room + R"(", "name": "Room)" + room + R"(", "position": [)" +
         room + R"(, 0, 0], "components": [{"type": "TransformStart"}], "children": [)";
    // The table comes first in every room, so each item after it can start with a comma
    // unconditionally. The tables and the seven plain items of each room give the file 800
    // references to resolve.
    s += R"({"id": "table)" + room + R"(", "name": "Table", "components": [{"type": "BenchPart", "target": "@room)" +
         room + R"("}]})";
    for (int i = 0; i < 8; ++i) {
      const std::string item = std::to_string(i);
      if (i == 0)
        s += R"(,{"template": "#item", "name": "Special", "position": [0, 1, 0]})";
      else
        s += R"(,{"name": "Item)" + item + R"(", "position": [0.1, 1, )" + item + R"(], "rotation": [0, 45, 0],
          "components": [{"type": "TransformStart"}, {"type": "BenchPart", "speed": 1.5, "count": )" +
             item + R"(, "offset": [1, 2, 3], "target": "@table)" + room + R"("}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_LoadScene1000Nodes(benchmark::State& state) {
  RegisterBenchTypes();
  // mkdtemp overwrites the six X characters in place, so the path has to be a mutable string.
  std::string dir = (std::filesystem::temp_directory_path() / "robogrip-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  std::filesystem::create_directories(std::filesystem::path(dir) / "levels");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load.
  std::ofstream(std::filesystem::path(dir) / "levels/big.json") << MakeSceneJson();
  rg::AssetDatabase db(dir);
  for (auto _ : state) {
    rg::ContentErrors errors;
    rg::LoadedScene loaded;
    if (!rg::SceneLoader::LoadFile(db, "levels/big.json", loaded, errors)) {
      state.SkipWithError(errors.All().front().Text().c_str());
      // Leaves the loop instead of returning, so that the folder is still removed below.
      break;
    }
    benchmark::DoNotOptimize(loaded.roots.data());
    // Freeing the 1,000 nodes is kept out of the load time.
    state.PauseTiming();
    loaded.roots.clear();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene1000Nodes)->Unit(benchmark::kMillisecond);

// n nodes with ids, each referring to a near miss of another's id: n dangling references.
std::string MakeDanglingJson(int n) {
  std::string s = R"({"nodes": [)";
  // Entry 7 has the id "node7" and the target "@nodx7", one letter off, so no target matches an
  // id.
  for (int i = 0; i < n; ++i)
    s += (i ? "," : "") + std::string(R"({"id": "node)") + std::to_string(i) +
         R"(", "components": [{"type": "BenchPart", "target": "@nodx)" + std::to_string(i) + R"("}]})";
  return s + "]}";
}

void BM_ReportDanglingReferences(benchmark::State& state) {
  RegisterBenchTypes();
  rg::AssetDatabase db(std::filesystem::temp_directory_path());
  const std::string json = MakeDanglingJson(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rg::ContentErrors errors;
    rg::LoadedScene loaded;
    rg::SceneLoader::LoadText(db, json, "levels/dangling.json", loaded, errors);
    // Guards the measurement: a run that stopped early or merged its errors would look fast
    // without doing the work.
    if (errors.Count() != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("expected one error per reference");
    benchmark::DoNotOptimize(errors.All().data());
  }
  // Gives Complexity() the n of each run, from which it fits a growth curve. The fit is only
  // reported; nothing here fails when growth is worse than linear.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportDanglingReferences)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
