/*
 * Checks the shared services: which haptics backend gets the impacts, and which directory the
 * settings and analytics use. Services::Configure points them at a directory, and they go back to
 * memory only when TestServices ends. They belong to the current engine, so making a second engine
 * gives fresh ones and destroying it brings the first engine's back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HapticsTest, LightImpactsReachTheBackendAndLogNothing) {
  LogCapture log;
  auto recording = std::make_unique<RecordingHapticsBackend>();
  // Ownership moves to Haptics in the next statement, so this plain pointer is used only while
  // that backend is in place.
  auto* impacts = recording.get();
  Haptics::SetBackend(std::move(recording));
  Haptics::LightImpact();
  Haptics::LightImpact();
  EXPECT_EQ(impacts->LightImpacts(), 2);

  // Null puts the desktop backend back instead of leaving none.
  Haptics::SetBackend(nullptr);
  EXPECT_NE(dynamic_cast<DesktopHapticsBackend*>(&Haptics::Backend()), nullptr);
  Haptics::LightImpact();
  EXPECT_THAT(log.Lines(), IsEmpty()) << "the game writes its own log line";
}

TEST(ServicesTest, ConfigurePointsTheSharedServicesAtADirectory) {
  TempDataDir other;
  {
    // The inner block ends this object's life, so the checks after it see the services as it
    // leaves them.
    TestServices services;
    StoredSettings::Instance().SetInt("Coins", 270);
    Analytics::Instance().LevelComplete(2);
    Haptics::LightImpact();
    EXPECT_EQ(services.Haptics().LightImpacts(), 1);
    EXPECT_THAT(services.Dir().Entries(), ElementsAre("analytics.jsonl", "settings.json", "settings.json.backup"));

    // Another directory means other settings, read from there on first use.
    other.Write("settings.json", R"({"Coins": 40})");
    Services::Configure(other.Path());
    EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 40);
    // Going back finds 270 again because it was saved in the first directory; the 40 stayed in the
    // other.
    Services::Configure(services.Dir().Path());
    EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 270);
  }
  // Unconfigured services keep nothing on disk.
  EXPECT_TRUE(StoredSettings::Instance().FilePath().empty());
  EXPECT_TRUE(Analytics::Instance().FilePath().empty());
  EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 0);
}

// Engines side by side each reach the services of their own run; one made later starts
// unconfigured, and its changes stay its own.
TEST(ServicesTest, EachEngineKeepsTheServicesOfItsRun) {
  TempDataDir dir;
  Engine first;
  Services::Configure(dir.Path());
  StoredSettings::Instance().SetInt("Coins", 270);
  {
    Engine second;
    EXPECT_TRUE(StoredSettings::Instance().FilePath().empty());
    EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 0);
    // Must not reach the first engine's value of 270, nor its file.
    StoredSettings::Instance().SetInt("Coins", 5);
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
  }
  EXPECT_EQ(StoredSettings::Instance().FilePath(), dir / "settings.json");
  EXPECT_EQ(StoredSettings::Instance().GetInt("Coins"), 270);
  // The recording backend was set while the second engine was current, so the first still has the
  // desktop one.
  EXPECT_NE(dynamic_cast<DesktopHapticsBackend*>(&Haptics::Backend()), nullptr);
}

}  // namespace
}  // namespace rg::test
