#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/Autoplayer.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/TempDir.h"
#include "food/GratedFoodObject.h"
#include "food/GratedObject.h"
#include "hand/ControllerHand.h"
#include "hand/GripPoint.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/services/Services.h"

namespace rg::test {

/// The shipped grater and cheese block on a plate, in a small level of the tests' own
/// (tests/food/grating: a recipe of None, GrateCheese, Finish), loaded from a copy of the
/// content folder so that the shipped recipes stay as they are.
class GratingRig : public EngineFixture {
 protected:
  GratingRig() {
    namespace fs = std::filesystem;
    Services::Reset();
    Input::Reset();
    const fs::path content = dir_.Path() / "content";
    fs::copy(fs::path(ROBOGRIP_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    fs::copy(fs::path(ROBOGRIP_SOURCE_DIR) / "tests/food/grating", content,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    UseContent(content);
    ContentErrors ignored;
    if (auto project = Project::Load(content.string(), ignored))
      Layers::Configure(project->Layers().Names(), project->Layers().CollisionMasks());
  }
  ~GratingRig() override {
    if (bot_) Input::RemoveSource(bot_.get());
    Input::Reset();
    Layers::Reset();
    Services::Reset();
  }

  /// The test level's text (tests change it with text edits).
  static std::string LevelText() {
    std::ifstream in(std::filesystem::path(ROBOGRIP_SOURCE_DIR) / "tests/food/grating/levels/grating.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Loads the level (its errors, none expected) and finds its parts.
  std::vector<std::string> Load(const std::string& text = LevelText()) {
    std::vector<std::string> errors = LoadSceneJson(text);
    if (!errors.empty()) return errors;
    Step();
    block = scene().FindFirstObjectOfType<GratedFoodObject>();
    grip = ControllerHand::Instance() ? ControllerHand::Instance()->gripPoint.get() : nullptr;
    return {};
  }

  /// Runs frames until `seconds` of game time have passed.
  void StepFor(double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() + kDt / 2 < end) Step();
  }
  /// Starts the bot (the stage plans) as the input source.
  void StartBot(std::uint64_t seed) {
    bot_ = std::make_shared<Autoplayer>(engine(), seed, 120.0);
    Input::AddSource(bot_);
  }
  /// Plays with the bot until `done` holds or `seconds` have passed; whether it holds.
  template <class Done>
  bool PlayUntil(Done done, double seconds) {
    const double end = Time::Now() + seconds;
    while (!done() && Time::Now() < end && bot_->GetOutcome() == Autoplayer::Outcome::Playing) Step();
    return done();
  }
  /// The bot carries the block into the dish and is taken off the input as soon as the
  /// block arms its taps, before it touches anything: the test makes the strokes itself.
  bool BringBlockToTheGrater() {
    StartBot(1);
    const bool armed =
        PlayUntil([this] { return block && block->GetState() == GratedFoodObject::State::WaitGrateFinish; }, 40.0);
    Input::RemoveSource(bot_.get());
    bot_.reset();
    Input::Queue().ReleaseAxis(Input::kStick);
    if (!armed)
      for (const std::string& line : log.Texts())
        if (line.rfind("autoplay: stuck", 0) == 0) ADD_FAILURE() << line;
    return armed;
  }
  /// One touch on the swipe area.
  void Touch() {
    Input::Queue().TapButton(Input::kSwipe);
    Step(2);
  }
  int Shreds() { return static_cast<int>(scene().FindObjectsOfType<GratedObject>().size()); }

  GratedFoodObject* block = nullptr;
  GripPoint* grip = nullptr;
  std::shared_ptr<Autoplayer> bot_;

 private:
  TempDir dir_;
};

}  // namespace rg::test
