// The physics world against the same scenes built directly on Bullet, in one program.
//   BoxStack: 1,000 boxes of 0.5 stacked 10 x 10 x 10 with gaps over a static floor, 500 steps.
//   Triggers: 200 balls circling through 100 trigger volumes, 500 steps; the world's event
//             dispatch (pairs gathered, compared, delivered) is timed on its own.
// Each benchmark run is one fresh scene; counters give the median step of the run. After the
// runs the program prints the medians over all runs and the ratios.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both worlds advance by this step, so their times and their motion can be compared directly.
constexpr float kDt = 0.02f;
constexpr int kSteps = 500;

// Takes its own copy to sort, so the caller's samples keep their order. An even count averages the
// two middle values: for 500 steps, those at sorted indices 249 and 250. An empty list gives 0,
// which PrintSummary reads as "this series did not run".
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Median step of every run, by series name, for the summary.
std::map<std::string, std::vector<double>>& Runs() {
  // Built on first use and alive until the program exits, so the values outlast the benchmarks
  // that add them. Looking up an unknown name adds an empty series.
  static std::map<std::string, std::vector<double>> runs;
  return runs;
}

// What the world does to Bullet bodies, repeated for the plain scenes so that both simulate
// the same thing: damping from drag, sleep thresholds, a friction whose product is ours.
float Damping(float drag) {
  // Bullet scales velocity by (1 - damping)^dt, while drag takes off drag * dt on each fixed step.
  // Raising the share kept to 1 / dt makes the two agree: with a step of 0.02 and drag 0.05, 0.999
  // is kept per step, 0.999^50 = 0.951 per second, so the damping is about 0.049. The max stops a
  // large drag from giving pow a negative base.
  const float keep = std::max(0.0f, 1.0f - drag * rg::Time::kFixedDeltaTime);
  return 1.0f - std::pow(keep, 1.0f / rg::Time::kFixedDeltaTime);
}
void LikeOurs(btRigidBody& b) {
  b.setDamping(0, Damping(0.05f));
  b.setSleepingThresholds(0.05f, 0.05f);
  b.setFriction(std::sqrt(0.6f));  // Bullet multiplies frictions; we average 0.6 and 0.6
}

struct Box3 {
  float x, y, z;
};
// A pitch of 0.6 leaves 0.1 between boxes of 0.5. Centres run from -2.7 to 2.7 in x and z and from
// 0.5 to 5.9 in y, so the lowest layer starts 0.25 above the floor and every layer has to fall.
// Both BuildStack overloads walk this list, which gives them the same boxes in the same order.
std::vector<Box3> StackPositions() {
  std::vector<Box3> out;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      for (int k = 0; k < 10; ++k) out.push_back({(i - 4.5f) * 0.6f, 0.5f + j * 0.6f, (k - 4.5f) * 0.6f});
  return out;
}

// ---------------------------------------------------------------------------------------------
// Plain Bullet

class PlainWorld {
 public:
  PlainWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
  }
  // Bullet's world does not own its objects, so they are freed here, while the shapes still exist.
  // The loop runs backwards because a removal moves the last object into the gap. Triggers are not
  // rigid bodies: upcast gives null for them and there is no motion state to free.
  ~PlainWorld() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* o = world_.getCollisionObjectArray()[i];
      if (auto* b = btRigidBody::upcast(o)) delete b->getMotionState();
      world_.removeCollisionObject(o);
      delete o;
    }
  }
  // Mass 0 makes a static body, and its inertia must then stay zero. The shape is only borrowed,
  // so the caller keeps it in shapes; the returned body belongs to this world and lives as long as
  // it does.
  btRigidBody* AddBody(btCollisionShape* shape, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto* motion = new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), at));
    auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, motion, shape, inertia));
    LikeOurs(*body);
    world_.addRigidBody(body);
    return body;
  }
  void AddTrigger(btCollisionShape* shape, btVector3 at) {
    auto* o = new btCollisionObject();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // Overlaps are still detected, but nothing is pushed. The mask below clears the static bit, so
    // the volumes never pair with each other or with static bodies.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  // Passing kDt as the fixed step too gives exactly one substep per call. With Bullet's default of
  // 1/60 s, a call would simulate less than the 0.02 s asked for.
  void Step() { world_.stepSimulation(kDt, 1, kDt); }
  int Awake() {
    int n = 0;
    for (int i = 0; i < world_.getNumCollisionObjects(); ++i) {
      const btCollisionObject* o = world_.getCollisionObjectArray()[i];
      n += !o->isStaticObject() && o->isActive();
    }
    return n;
  }

  // Owns the shapes the bodies point to; as a member it is destroyed after the destructor body has
  // deleted them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;

 private:
  // The order matters: world_ holds pointers to the four members above it, so it must be built
  // last and destroyed first.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
};

// ---------------------------------------------------------------------------------------------
// Our world

class OurWorld {
 public:
  OurWorld() { scene_ = &engine_.SetScene(std::make_unique<rg::Scene>("Bench", 0)); }
  rg::SceneNode& Node(Box3 at) {
    rg::SceneNode& n = scene_->CreateNode("n");
    n.SetPosition({at.x, at.y, at.z});
    return n;
  }
  rg::PhysicsWorld& World() { return scene_->System<rg::PhysicsWorld>(); }
  std::vector<double> dispatches;  // time of each DispatchEvents
  // The dispatch is timed inside the step, so a caller timing Step gets both together. BM_Triggers
  // calls the two parts itself and leaves dispatches empty.
  void Step() {
    World().Simulate(kDt);
    const auto t0 = Clock::now();
    World().DispatchEvents();
    dispatches.push_back(MsSince(t0));
  }
  // The floor has a collider but no RigidBody, so it is left out here just as PlainWorld leaves
  // out static objects.
  int Awake() {
    int n = 0;
    for (const rg::RigidBody* b : scene_->FindObjectsOfType<rg::RigidBody>()) n += !b->IsSleeping();
    return n;
  }

 private:
  rg::Engine engine_;
  rg::Scene* scene_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Box stack

void BuildStack(PlainWorld& w) {
  // Bullet takes half extents: this is a 40 x 1 x 40 slab, and its centre at -0.5 puts the top at
  // height 0.
  w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
  w.AddBody(w.shapes.back().get(), 0, btVector3(0, -0.5f, 0));
  for (const Box3& p : StackPositions()) {
    w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    w.AddBody(w.shapes.back().get(), 1, btVector3(p.x, p.y, p.z));
  }
}

// Sizes are full lengths here, twice the half extents of the plain scene. The bodies keep their
// component defaults, so a change to those needs a matching one in LikeOurs and in the mass given
// to AddBody.
void BuildStack(OurWorld& w) {
  w.Node({0, -0.5f, 0}).AddComponent<rg::BoxCollider>().SetSize({40, 1, 40});
  for (const Box3& p : StackPositions()) {
    rg::SceneNode& n = w.Node(p);
    n.AddComponent<rg::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    n.AddComponent<rg::RigidBody>();
  }
  w.World().SyncTransforms();  // the world takes its bodies in before the first timed step
}

template <class World>
void BoxStack(benchmark::State& state, const char* series) {
  // Building the scene stays off the clock: only the Step calls are timed, and their sum is
  // reported as the iteration's time.
  for (auto _ : state) {
    World w;
    BuildStack(w);
    std::vector<double> steps;
    steps.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) {
      const auto t0 = Clock::now();
      w.Step();
      steps.push_back(MsSince(t0));
    }
    double total = 0;
    for (double s : steps) total += s;
    // The library expects seconds: 500 steps of 4 ms are reported as 2 s.
    state.SetIterationTime(total / 1000.0);
    const double median = Median(steps);
    Runs()[series].push_back(median);
    state.counters["median_step_ms"] = median;
    state.counters["mean_step_ms"] = total / kSteps;
    state.counters["awake_at_end"] = w.Awake();
    // Must be resolved at compile time, since PlainWorld has no dispatches member.
    if constexpr (std::is_same_v<World, OurWorld>) {
      state.counters["median_dispatch_ms"] = Median(w.dispatches);
      Runs()["stack/ours-dispatch"].push_back(Median(w.dispatches));
    }
  }
}
void BM_BoxStackBullet(benchmark::State& state) { BoxStack<PlainWorld>(state, "stack/bullet"); }
void BM_BoxStackOurs(benchmark::State& state) { BoxStack<OurWorld>(state, "stack/ours"); }
// One iteration is already a whole scene of 500 steps. A fixed count also avoids the library's
// trial runs, which would add their own medians to Runs().
BENCHMARK(BM_BoxStackBullet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxStackOurs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Triggers

constexpr int kBalls = 200;

// Game code listening on every trigger volume.
class TriggerCounter final : public rg::Component {
 public:
  // Shared by all the volumes, so it has to be zeroed for each new scene.
  static inline long events = 0;
  void OnTriggerEnter(rg::Collider&) override { ++events; }
  void OnTriggerStay(rg::Collider&) override { ++events; }
  void OnTriggerExit(rg::Collider&) override { ++events; }
};

// Ball i circles the grid's centre on a radius and height of its own.
struct Orbit {
  float radius, height, speed, phase;
};
// Radii run from 2 to 9.6, heights from 0.5 to 3.2 and speeds from 2 to 3.8. Ball 47 gets radius 2
// + 7 * 0.4 = 4.8, height 0.5 + 2 * 0.3 = 1.1 and speed 2 + 5 * 0.3 = 3.5.
Orbit OrbitOf(int i) { return {2.0f + (i % 20) * 0.4f, 0.5f + (i / 20) * 0.3f, 2.0f + (i % 7) * 0.3f, i * 0.7f}; }
btVector3 OrbitStart(const Orbit& o) {
  return btVector3(o.radius * std::cos(o.phase), o.height, o.radius * std::sin(o.phase));
}
// The tangent to the circle at the start point: at phase 0 the ball sits on +x and moves along +z.
btVector3 OrbitVelocity(const Orbit& o) { return btVector3(-std::sin(o.phase), 0, std::cos(o.phase)) * o.speed; }
// The pull toward the axis that keeps a ball on its circle.
btVector3 Pull(const btVector3& at, const Orbit& o) {
  btVector3 in(-at.x(), 0, -at.z());
  // The lower bound avoids dividing by zero on the axis, where the pull is then zero.
  const float r = std::max(0.1f, in.length());
  // Centripetal force v² / r for a mass of 1: ball 0, with speed 2 and radius 2, is pulled with 4
  // / 2 = 2.
  return in / r * (o.speed * o.speed / o.radius);
}

void BM_Triggers(benchmark::State& state, bool ours) {
  for (auto _ : state) {
    std::vector<double> steps, dispatches;
    if (!ours) {
      PlainWorld w;
      w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      // A 10 x 10 grid with a pitch of 2, from -9 to 9: volume 37 stands at x = 5, z = -3. All the
      // volumes share one shape.
      for (int i = 0; i < 100; ++i)
        w.AddTrigger(w.shapes.back().get(), btVector3((i % 10 - 4.5f) * 2.0f, 1.5f, (i / 10 - 4.5f) * 2.0f));
      std::vector<btRigidBody*> balls;
      for (int i = 0; i < kBalls; ++i) {
        w.shapes.push_back(std::make_unique<btSphereShape>(0.2f));
        const Orbit o = OrbitOf(i);
        btRigidBody* b = w.AddBody(w.shapes.back().get(), 1, OrbitStart(o));
        // Has to follow AddBody, because adding a body to the world gives it the world's gravity.
        // The flag keeps a later change of the world's gravity from reaching it.
        b->setGravity(btVector3(0, 0, 0));
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setLinearVelocity(OrbitVelocity(o));
        balls.push_back(b);
      }
      for (int s = 0; s < kSteps; ++s) {
        // Bullet clears forces after each step, so the pull is applied anew every time, from the
        // ball's current position and before the clock starts.
        for (int i = 0; i < kBalls; ++i) {
          btRigidBody* b = balls[static_cast<std::size_t>(i)];
          b->applyCentralForce(Pull(b->getWorldTransform().getOrigin(), OrbitOf(i)));
          // Restarts the sleep timer so that no ball drops out of the simulation.
          b->activate(true);
        }
        const auto t0 = Clock::now();
        w.Step();
        steps.push_back(MsSince(t0));
      }
    } else {
      OurWorld w;
      for (int i = 0; i < 100; ++i) {
        rg::SceneNode& n = w.Node({(i % 10 - 4.5f) * 2.0f, 1.5f, (i / 10 - 4.5f) * 2.0f});
        n.AddComponent<rg::BoxCollider>().SetTrigger(true);
        n.AddComponent<TriggerCounter>();
      }
      TriggerCounter::events = 0;
      std::vector<rg::RigidBody*> balls;
      for (int i = 0; i < kBalls; ++i) {
        const Orbit o = OrbitOf(i);
        const btVector3 at = OrbitStart(o);
        rg::SceneNode& n = w.Node({at.x(), at.y(), at.z()});
        n.AddComponent<rg::SphereCollider>().SetRadius(0.2f);
        rg::RigidBody& b = n.AddComponent<rg::RigidBody>();
        b.SetUseGravity(false);
        b.SetAngularDrag(0.05f);
        const btVector3 v = OrbitVelocity(o);
        b.SetVelocity({v.x(), v.y(), v.z()});
        balls.push_back(&b);
      }
      // Takes the bodies in now, so that the first timed step does not pay for it.
      w.World().SyncTransforms();
      for (int s = 0; s < kSteps; ++s) {
        for (int i = 0; i < kBalls; ++i) {
          rg::RigidBody& b = *balls[static_cast<std::size_t>(i)];
          const rg::Vec3 p = b.Position();
          const btVector3 f = Pull(btVector3(p.x, p.y, p.z), OrbitOf(i));
          b.AddForce({f.x(), f.y(), f.z()});
        }
        const auto t0 = Clock::now();
        w.World().Simulate(kDt);
        // Ends the step's time and starts the dispatch's, so unlike in the box stack the step
        // excludes event delivery.
        const auto t1 = Clock::now();
        w.World().DispatchEvents();
        steps.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        dispatches.push_back(MsSince(t1));
      }
    }
    double total = 0;
    for (double s : steps) total += s;
    // Adds nothing for Bullet, whose dispatches stay empty.
    for (double d : dispatches) total += d;
    state.SetIterationTime(total / 1000.0);
    const double median = Median(steps);
    // The names must match those in PrintSummary, or the series reads as empty there and its line
    // is dropped.
    Runs()[ours ? "triggers/ours-step" : "triggers/bullet-step"].push_back(median);
    state.counters["median_step_ms"] = median;
    if (ours) {
      const double dispatch = Median(dispatches);
      Runs()["triggers/ours-dispatch"].push_back(dispatch);
      state.counters["median_dispatch_ms"] = dispatch;
      state.counters["trigger_events_per_step"] = static_cast<double>(TriggerCounter::events) / kSteps;
    }
  }
}
BENCHMARK_CAPTURE(BM_Triggers, Bullet, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Triggers, Ours, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintSummary() {
  auto med = [](const char* series) { return Median(Runs()[series]); };
  const double plain = med("stack/bullet"), ours = med("stack/ours");
  // A benchmark left out by a filter has a median of 0; its line is then skipped, which also
  // avoids dividing by zero.
  if (plain > 0 && ours > 0)
    std::printf(
        "box stack, median step over %zu runs: Bullet %.3f ms, ours %.3f ms (event dispatch "
        "%.3f ms of it), ratio %.3f (goal <= 1.15)\n",
        Runs()["stack/ours"].size(), plain, ours, med("stack/ours-dispatch"), ours / plain);
  const double tPlain = med("triggers/bullet-step"), tOurs = med("triggers/ours-step"),
               tDispatch = med("triggers/ours-dispatch");
  if (tPlain > 0 && tOurs > 0)
    std::printf(
        "triggers, median step: Bullet %.3f ms, ours %.3f ms (ratio %.3f), event dispatch %.3f ms "
        "(goal <= 0.5)\n",
        tPlain, tOurs, tOurs / tPlain, tDispatch);
}

}  // namespace

int main(int argc, char** argv) {
  // Removes the flags it knows from argv, so whatever is left counts as unrecognized.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Must come after the runs, which fill Runs().
  PrintSummary();
  return 0;
}
