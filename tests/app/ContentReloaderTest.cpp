/*
 * Edits and breaks files in a private copy of the content folder while a level runs, and checks
 * what the reloader makes of it. The fixture loads the project and level 0 from the copy before it
 * creates the reloader; each Frame() plays on and polls once, and is expected to return true when
 * a file changed, whether the new content loads or not. The tests tell a reload from a kept level
 * by the address of the active scene, and the stored coins must outlive both.
 */
#include "app/ContentReloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/services/StoredSettings.h"
#include "platform/widgets/Text.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kLevel = "levels/packing1.json";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first level of the build list playing from a copy of the shipped content folder, with
// the reloader watching the copy as `play` does.
class ContentReloaderTest : public EngineFixture {
 protected:
  // ASSERT macros cannot be used in a constructor, so a failed load throws, which GoogleTest
  // reports as a failure without running the test body.
  ContentReloaderTest() {
    Services::Reset();
    app::RegisterAllTypes();
    fs::copy(ROBOGRIP_CONTENT_DIR, content_.Path(), fs::copy_options::recursive);
    ContentErrors errors;
    auto project = Project::Load(content_.Path(), errors);
    if (!project) throw std::runtime_error("project: " + errors.Texts().front());
    auto shared = std::make_shared<const Project>(std::move(*project));
    UseBuildList(engine(), shared, std::make_shared<AssetDatabase>(content_.Path(), shared->Layers()));
    if (!engine().LoadSceneNow(0)) throw std::runtime_error("the first level does not load");
    reloader_ = std::make_unique<app::ContentReloader>(engine(), content_.Path());
    Step(30);
  }
  // The reloader goes first, while the engine it was given and the services still exist; the base
  // class is destroyed only after this body.
  ~ContentReloaderTest() override {
    reloader_.reset();
    Layers::Reset();
    Services::Reset();
  }

  fs::path File(const std::string& relative) const { return content_.Path() / relative; }
  // Plays a frame and lets the reloader take a look, as the game's loop does.
  bool Frame() {
    Step();
    // A whole poll interval is passed each time, so a change written just before is expected to
    // show in this very call.
    return reloader_->Poll(app::ContentReloader::kPollSeconds);
  }
  // Empty both when the panel is missing and when its text is blank, so a mended level may do
  // either.
  std::string ShownErrors() {
    SceneNode* node = scene().Find("ContentErrors/Panel/Text");
    const Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : std::string();
  }

  TempDir content_;
  std::unique_ptr<app::ContentReloader> reloader_;
};

TEST_F(ContentReloaderTest, AnEditedLevelFileReloadsWithTheCameraWhereItWasAndTheCoinsKept) {
  StoredSettings::Instance().SetInt("Coins", 7);
  Camera* camera = Camera::Main(scene());
  ASSERT_NE(camera, nullptr);
  camera->Node().SetPosition({0.3f, 2.4f, -1.1f});
  const Quat turned = Quat::Euler({50, 10, 0});
  camera->Node().SetRotation(turned);
  EXPECT_FALSE(Frame()) << "nothing changed yet";

  std::string level = ReadFile(File(kLevel));
  const auto at = level.find("\"name\": \"Table\"");
  ASSERT_NE(at, std::string::npos);
  level.replace(at, 15, "\"name\": \"Workbench\"");
  content_.Write(kLevel, level);
  const Scene* before = &scene();
  EXPECT_TRUE(Frame());

  EXPECT_NE(&scene(), before);
  EXPECT_NE(scene().Find("Workbench"), nullptr);
  EXPECT_EQ(scene().Find("Table"), nullptr);
  EXPECT_TRUE(reloader_->Errors().empty());
  const Camera* kept = Camera::Main(scene());
  ASSERT_NE(kept, nullptr);
  EXPECT_NEAR(kept->Node().Position().y, 2.4f, 1e-4f);
  EXPECT_NEAR(kept->Node().Position().x, 0.3f, 1e-4f);
  // A quaternion and its negative are the same rotation, so a dot product of -1 counts as equal
  // too.
  EXPECT_NEAR(std::abs(Quat::Dot(kept->Node().Rotation(), turned)), 1.0f, 1e-4f);
  EXPECT_EQ(StoredSettings::Instance().GetCount("Coins"), 7);
  EXPECT_FALSE(Frame()) << "one reload per change";
  Step(60);  // the reloaded level plays on
}

// Each fault leaves the running level as it was, says what is wrong on screen, and goes away
// once the file is whole again.
TEST_F(ContentReloaderTest, BrokenContentKeepsTheLastGoodLevelAndShowsTheErrorUntilMended) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(const fs::path&)> breakIt;
  };
  const Case cases[] = {
      {"level edited into bad JSON", kLevel, [](const fs::path& p) { std::ofstream(p) << "{\"nodes\": [ {"; }},
      {"level with an unknown component",
       kLevel,
       [](const fs::path& p) {
         std::string text = ReadFile(p);
         // Should the text be missing, find gives npos and replace throws instead of leaving the
         // level whole.
         text.replace(text.find("\"type\": \"Camera\""), 16, "\"type\": \"Camra\"");
         std::ofstream(p) << text;
       }},
      {"level deleted", kLevel, [](const fs::path& p) { fs::remove(p); }},
      {"level replaced by a folder", kLevel,
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
      {"template it uses deleted", "templates/hud.json", [](const fs::path& p) { fs::remove(p); }},
      {"project file deleted", "project.json", [](const fs::path& p) { fs::remove(p); }},
  };
  StoredSettings::Instance().SetInt("Coins", 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = File(c.file);
    // Read before the break, because it is what mends the file at the end of the round and lets
    // the next case start from whole content.
    const std::string good = ReadFile(path);
    const Scene* running = &scene();
    c.breakIt(path);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(&scene(), running);
    ASSERT_FALSE(reloader_->Errors().empty());
    EXPECT_THAT(reloader_->Errors().front(), HasSubstr("error: "));
    EXPECT_THAT(ShownErrors(), HasSubstr(fs::path(c.file).filename().string()));
    Step(30);  // the last good level plays on under the errors
    // A fault already reported is no new change, so the poll returns false while the errors stay
    // on screen.
    EXPECT_FALSE(Frame());
    EXPECT_NE(ShownErrors(), "");

    // One case leaves a folder at this path and others leave nothing; remove_all clears the first
    // and accepts the second, so the file can be written again.
    fs::remove_all(path);
    content_.Write(c.file, good);
    EXPECT_TRUE(Frame());
    EXPECT_NE(&scene(), running);
    EXPECT_TRUE(reloader_->Errors().empty());
    EXPECT_EQ(ShownErrors(), "");
    EXPECT_EQ(StoredSettings::Instance().GetCount("Coins"), 5);
  }
}

}  // namespace
}  // namespace rg::test
