/*
 * Runs the light vibration call with the flag off and on, counting impacts in a recording backend
 * and lines in a captured log.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/services/Haptics.h"
#include "utils/Vibration.h"

namespace rg::test {
namespace {

TEST(VibrationTest, LightGivesOneImpactAndOneLogLineOnlyWhenAsked) {
  for (bool isVibration : {false, true}) {
    SCOPED_TRACE(isVibration);
    auto backend = std::make_unique<RecordingHapticsBackend>();
    // Ownership moves to Haptics below, so this pointer is good only until the backend is
    // replaced.
    RecordingHapticsBackend* recorded = backend.get();
    Haptics::SetBackend(std::move(backend));
    LogCapture log;
    Vibration::Light(isVibration);
    EXPECT_EQ(recorded->LightImpacts(), isVibration ? 1 : 0);
    EXPECT_EQ(log.Texts(), isVibration ? std::vector<std::string>{"Vibro: light"} : std::vector<std::string>{});
    Haptics::SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace rg::test
