#include <gtest/gtest.h>

#include <vector>

#include "fixtures/SceneFixture.h"

namespace rg::test {
namespace {

class FrameLoopTest : public SceneFixture {};

struct StepCounter : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(FrameLoopTest, FixedStepsPerFrameAreCappedAtAThirdOfASecond) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    int expectedSteps;
  };
  // A third of a second holds 16 steps of 0.02 s; time left over from earlier frames never
  // adds a 17th to a long frame.
  const Case cases[] = {
      {"one frame of a second", {1.0f}, 16},
      {"frames of a second after a short one", {0.015f, 1.0f, 1.0f, 1.0f}, 48},
      {"frames of one step each", {0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().SetScene(std::make_unique<Scene>("Test", 0));
    auto& counter = Node("counter").AddComponent<StepCounter>();
    for (float dt : c.frames) Step(1, dt);
    EXPECT_EQ(counter.steps, c.expectedSteps);
  }
}

}  // namespace
}  // namespace rg::test
