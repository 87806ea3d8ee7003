/*
 * Checks which sample count wins: the command-line option, else a stored 1, 2 or 4, else 4.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/RenderSamples.h"
#include "platform/core/Log.h"
#include "platform/services/StoredSettings.h"

namespace rg::test {
namespace {

TEST(RenderSamplesTest, TheOptionBeatsTheStoredSettingWhichBeatsFour) {
  struct Case {
    const char* what;
    std::optional<int> option;
    std::optional<int> stored;
    int samples;
    bool warned;
  };
  // A stored 3 or 0 falls back to 4 with one warning, but under an option the stored 3 is passed
  // over without a warning.
  const std::vector<Case> cases = {
      {"nothing chosen", std::nullopt, std::nullopt, 4, false},
      {"stored 1", std::nullopt, 1, 1, false},
      {"stored 2", std::nullopt, 2, 2, false},
      {"stored 4", std::nullopt, 4, 4, false},
      {"stored 3", std::nullopt, 3, 4, true},
      {"stored 0", std::nullopt, 0, 4, true},
      {"--samples 1 over stored 4", 1, 4, 1, false},
      {"--samples 2 over a stored 3", 2, 3, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    StoredSettings settings;
    // Left unset when the case stores nothing, since a stored 0 is a different case that warns.
    if (c.stored) settings.SetInt(app::kSamplesKey, *c.stored);
    EXPECT_EQ(app::RenderSamples(c.option, settings), c.samples);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warned ? 1u : 0u);
  }
}

}  // namespace
}  // namespace rg::test
