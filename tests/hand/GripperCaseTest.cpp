/*
 * Drives the rig's gripper against a case that records what it is asked, and checks how the case's
 * answers change grabbing, carrying, releasing and burner hits. The fixture points a file-wide
 * script at its own CaseScript and registers the case; the hooks read their answers from that
 * script and write what they saw back into it. A test sets the answers, steps the rig, then reads
 * the gripper's state and the record. The script has to be set for as long as the case is
 * registered.
 */
#include <string>
#include <vector>

#include "hand/GripperCase.h"
#include "movable/MovableRig.h"

namespace rg::test {
namespace {

using State = GripPoint::State;

// What the recording case answers and what it was asked. One at a time: the case is
// registered for the length of one test.
struct CaseScript {
  bool refuseRelease = false;
  bool takeWings = false;
  bool releaseOnEnterCarrying = false;
  // Filled by RefusesRelease alone; the other hooks leave no entry here.
  std::vector<std::string> asked;
  // Not owned: the nodes belong to the scene, so read these while the test's scene is alive.
  std::vector<SceneNode*> burnerHits;
  IMovedObject* released = nullptr;
};
// Null outside a test. The hooks dereference it unchecked, so it must point at a script before the
// case is registered.
CaseScript* script = nullptr;

// An object that implements the contract directly, as a box wing does.
class DirectObject : public Component, public IMovedObject {
 public:
  void OnRelease(IGripper&, PointRelease*, IGripTarget*, const Callback&) override {}
  void OnGrab(SceneNode&, IGripTarget*, Vec3) override {}
  void ReadyToGrab(IGripper&, const Callback&) override {}
  void TryStartGrab(IGripper&, IGripTarget*, const Callback&) override {}
  void TryStartRelease(IGripper&, IGripTarget*, GripPointState, const StateCallback&) override {}
  void Raise(IGripper&, IGripTarget*) override {}
  PointHint* GetPointHint() const override { return nullptr; }
  void SetPointHint(PointHint*) override {}
  // The contract asks for a mutable node from a const method, hence the cast.
  SceneNode& Transform() const override { return const_cast<DirectObject*>(this)->Node(); }
  ControllerScene::Stage TaskForThisObject() const override { return ControllerScene::Stage::None; }
  void SetTaskForThisObject(ControllerScene::Stage) override {}
  MovedState movedState() const override { return MovedState::Active; }
  void SetMovedState(MovedState) override {}
};

// Registration names only the type, so a test gets no instance to configure. The case therefore
// keeps no state of its own and goes through the script.
class RecordingCase : public GripperCase {
 public:
  // The pointer form of dynamic_cast gives null for other kinds of object, so those are declined
  // even with takeWings on.
  bool TakesObject(const IMovedObject& object) const override {
    return script->takeWings && dynamic_cast<const DirectObject*>(&object);
  }
  // Records before answering, so an entry appears whether the release is refused or accepted.
  bool RefusesRelease(GripPoint&, IMovedObject&, PointRelease&) override {
    script->asked.push_back("RefusesRelease");
    return script->refuseRelease;
  }
  // Offers the wing whatever takeWings says; whether the gripper then keeps it depends on
  // TakesObject. Nodes without a DirectObject are left to the gripper's own handling.
  bool OnContactOffer(GripPoint& gripPoint, SceneNode& other) override {
    DirectObject* wing = other.GetComponent<DirectObject>();
    if (!wing) return false;
    gripPoint.ReadyToGrab(wing);
    return true;
  }
  // Acts only when the entered node itself carries a PointRelease. It sets the state first and
  // returns true to say the contact has been dealt with.
  bool OnEnterCarrying(GripPoint& gripPoint, IMovedObject&, SceneNode& other) override {
    if (!script->releaseOnEnterCarrying || !other.GetComponent<PointRelease>()) return false;
    gripPoint.SetState(State::Release);
    return true;
  }
  void AfterRelease(GripPoint&, IMovedObject& released) override { script->released = &released; }
  void OnBurnerHit(GripPoint&, SceneNode& node) override { script->burnerHits.push_back(&node); }
};

class GripperCaseTest : public MovableRig {
 protected:
  GripperCaseTest() {
    script = &recorded;
    GripperCases::Register<RecordingCase>();
  }
  // Unregisters before clearing the script, so no registered case can meet a null pointer. The
  // recorded member is still alive here, as members are destroyed after this body.
  ~GripperCaseTest() override {
    GripperCases::Unregister<RecordingCase>();
    script = nullptr;
  }
  // Puts a cube at the gripper, gives the contact two steps to be noticed, then taps and waits up
  // to 300 steps for Raise. It returns the cube even when Raise was never reached, so callers rely
  // on their own expectations to catch that.
  MovedObject* Carry() {
    MovedObject* object = MakeObject("Cube", {2, 0.5f, 0});
    object->Node().SetPosition(gripPoint->Node().Position());
    Step(2, kDt);
    gripPoint->Interact();
    for (int i = 0; i < 300 && gripPoint->state() != State::Raise; ++i) Step(1, kDt);
    Step(1, kDt);
    return object;
  }
  CaseScript recorded;
};

TEST_F(GripperCaseTest, RegisteringTheSameCaseTwiceKeepsOne) {
  // The fixture has already registered the case once, so the call below is the duplicate.
  const std::size_t count = GripperCases::All().size();
  GripperCases::Register<RecordingCase>();
  EXPECT_EQ(GripperCases::All().size(), count);
}

TEST_F(GripperCaseTest, ARefusedReleasePointChangesNothing) {
  recorded.refuseRelease = true;
  Carry();
  // Taken after the grab, so the later comparison shows that the refused rack did not replace it,
  // whatever it was.
  PointRelease* first = gripPoint->CurrentPointRelease();
  MakeRelease("Rack", gripPoint->Node().Position());
  Step(5, kDt);
  EXPECT_EQ(gripPoint->state(), State::Raise);
  EXPECT_EQ(gripPoint->CurrentPointRelease(), first);
  // Without this the test would also pass if the case had never been consulted.
  EXPECT_FALSE(recorded.asked.empty());
}

TEST_F(GripperCaseTest, AnAcceptedReleasePointReadiesTheRelease) {
  Carry();
  PointRelease* bin = MakeRelease("Bin", gripPoint->Node().Position());
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToRelease);
  EXPECT_EQ(gripPoint->CurrentPointRelease(), bin);
  EXPECT_EQ(recorded.asked.front(), "RefusesRelease");
}

TEST_F(GripperCaseTest, ACaseOffersAnObjectThatIsNotAMovedObject) {
  auto n = Detached("Wing");
  // Placed at the gripper before waking, so the two overlap from the first step.
  n->SetLocalPosition(gripPoint->Node().Position());
  n->AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
  DirectObject* wing = &n->AddComponent<DirectObject>();
  Wake(scene(), std::move(n));
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::None);  // offered, but no case takes it
  // Nothing is moved: the wing still lies at the gripper, and the changed answer alone lets the
  // next offers succeed.
  recorded.takeWings = true;
  Step(2, kDt);
  EXPECT_EQ(gripPoint->state(), State::ReadyToGrab);
  EXPECT_EQ(gripPoint->CurrentObject(), wing);
}

TEST_F(GripperCaseTest, AnEntryCaseStopsTheRulesAndSeesTheRelease) {
  recorded.releaseOnEnterCarrying = true;
  MovedObject* held = Carry();
  MakeRelease("Rack", gripPoint->Node().Position());
  Step(1, kDt);
  EXPECT_EQ(gripPoint->state(), State::Release);  // straight from Raise, no ready step
  // Stops once the gripper has let go of its object, or after 200 steps.
  for (int i = 0; i < 200 && gripPoint->CurrentObject(); ++i) Step(1, kDt);
  EXPECT_EQ(recorded.released, held);
}

TEST_F(GripperCaseTest, TheBurnerHandsItsHitsToTheCases) {
  auto n = Detached("Cutlet");
  // The box is 0.1 high and centred 0.5 below the gripper, so its top lies 0.45 beneath it.
  n->SetLocalPosition(gripPoint->Node().Position() + Vec3{0, -0.5f, 0});
  n->SetLayer(ProjectLayers::kPackObject);
  n->AddComponent<BoxCollider>().SetSize({0.3f, 0.1f, 0.3f});
  // Taken before the move below empties n.
  SceneNode* cutlet = n.get();
  Wake(scene(), std::move(n));
  gripPoint->OnChangeStateLevel(ControllerScene::Stage::FryCutlet, true);
  Step(12, kDt);
  // Asserted rather than expected, because front() on an empty vector is undefined.
  ASSERT_FALSE(recorded.burnerHits.empty());
  EXPECT_EQ(recorded.burnerHits.front(), cutlet);
}

}  // namespace
}  // namespace rg::test
