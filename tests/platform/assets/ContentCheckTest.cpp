/*
 * Writes one small content folder per case, runs the content check on it and looks for the
 * expected text among the errors. The helpers build the text around a fault, so that a table row
 * shows little more than the faulty value and the message. The types have to be registered before
 * the check runs, since the files name components by type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/AllTypes.h"
#include "fixtures/TempDir.h"
#include "platform/assets/ContentCheck.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

// A WAV file of 16-bit PCM with the given format and one frame of silence.
std::string Wav(std::uint16_t channels, std::uint32_t rate) {
  // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this gives a
  // right file only on a little-endian machine.
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample and channel, so 65535 channels make a frame of 131070 bytes. The header's
  // 16-bit field for it can hold only the remainder, 65534, while the data chunk is written with
  // the full size.
  const std::uint32_t frame = 2u * channels;
  std::string fmt =
      u16(1) + u16(channels) + u32(rate) + u32(rate * frame) + u16(static_cast<std::uint16_t>(frame)) + u16(16);
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(frame) + std::string(frame, '\0');
  // The size after RIFF counts everything behind itself: 36 bytes of headers plus the frame, which
  // is 40 for stereo.
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

// Puts the components on a single node, so a fault in the first is reported under
// /nodes/0/components/0.
std::string Level(const std::string& components) {
  return R"({"nodes": [{"name": "A", "components": [)" + components + "]}]}";
}

// The only state is also the default one, which leaves the keys as the part that can be at fault.
// Each key is a time followed by x, y and z.
std::string Controller(const std::string& keys) {
  return R"({"type": "AnimatorController", "defaultState": "S", "states": [{"name": "S", "clip": {"curves": [
    {"path": "", "property": "localPosition", "keys": )" +
         keys + "}]}}]}";
}

// Each entry is a valid key, so with 70000 of them it is the length of the list that gets
// reported.
std::string ManyKeys(int n) {
  std::string keys = "[";
  for (int i = 0; i < n; ++i) keys += (i ? ", " : "") + std::string("[0, 0, 0, 0]");
  return keys + "]";
}

TEST(ContentCheckTest, ContentThatCouldNeverWorkIsAnError) {
  struct Case {
    const char* fault;
    std::string file;
    std::string text;
    // A part of the expected error, not the whole of it; many rows leave out the file's name.
    std::string message;
  };
  // The big numbers fail in different ways: 1e300 does not fit a float at all, while 3e38 does and
  // is stopped by the field's own range. For the duplicate key, column 15 is the opening quote of
  // the second "nodes", counted from 1.
  const Case cases[] = {
      {"recipe without stages", "recipes/r.json", R"({"type": "RecipeOfDish", "_stages": []})",
       "/_stages: a recipe needs its stages, the last of them \"Finish\""},
      {"recipe without its stage list", "recipes/r.json", R"({"type": "RecipeOfDish"})", "a recipe needs its stages"},
      {"recipe without Finish", "recipes/r.json", R"({"type": "RecipeOfDish", "_stages": ["None", "FillingBox"]})",
       "the recipe has no \"Finish\" stage, so its level could never end"},
      {"animation key of 1e300", "anims/a.json", Controller("[[0, 0, 0, 0], [1, 1e300, 0, 0]]"),
       "/keys/1: the number 1e+300 is out of range"},
      {"WAV with 65,535 channels at 1 Hz", "clips/c.wav", Wav(65535, 1),
       "clips/c.wav: the sound has 65535 channels; 1 to 8 are supported"},
      {"WAV at 1 Hz", "clips/c.wav", Wav(2, 1), "clips/c.wav: the sample rate of 1 Hz is outside 1000 to 192000 Hz"},
      {"duplicate key", "levels/a.json", R"({"nodes": [], "nodes": []})",
       "malformed JSON at line 1, column 15: the key \"nodes\" appears twice in one object"},
      {"burst of 2,147,483,647 particles", "levels/a.json",
       Level(R"({"type": "ParticleSystem", "burstCount": 2147483647})"),
       "/nodes/0/components/0/burstCount: must be from 0 to 10000, got 2147483647"},
      {"solver iterations", "levels/a.json", Level(R"({"type": "ChainIKSolver", "iterations": 2000000000})"),
       "/iterations: must be from 0 to 1000, got 2000000000"},
      {"a dish's release area wider than the world", "levels/a.json", Level(R"({"type": "Dish", "radius": 3e38})"),
       "/nodes/0/components/0/radius: must be from 0.005 to 2, got 3e+38"},
      {"a burner that reaches nothing", "levels/a.json", Level(R"({"type": "GripPoint", "radiusFire": 0})"),
       "/nodes/0/components/0/radiusFire: must be from 0.01 to 2, got 0"},
      {"a burner of negative reach", "levels/a.json", Level(R"({"type": "GripPoint", "radiusFire": -1})"),
       "/radiusFire: must be from 0.01 to 2, got -1"},
      {"a tape strip of negative length", "levels/a.json", Level(R"({"type": "TapeStrip", "length": -0.25})"),
       "/nodes/0/components/0/length: must be from 0.01 to 10, got -0.25"},
      {"particles that die before they are born", "levels/a.json",
       Level(R"({"type": "ParticleSystem", "lifetime": -1})"), "/lifetime: must be from 0.001 to 60, got -1"},
      {"a camera with no field of view", "levels/a.json", Level(R"({"type": "Camera", "fieldOfView": 0})"),
       "/fieldOfView: must be from 1 to 179, got 0"},
      {"a camera whose near plane is at its eye", "levels/a.json", Level(R"({"type": "Camera", "nearClipPlane": 0})"),
       "/nearClipPlane: must be from 0.001 to 1000, got 0"},
      {"a camera whose far plane is behind it", "levels/a.json", Level(R"({"type": "Camera", "farClipPlane": -1})"),
       "/farClipPlane: must be from 0.01 to 1e+06, got -1"},
      {"a camera whose far plane is nearer than its near one", "levels/a.json",
       Level(R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 2})"),
       "/farClipPlane: must be beyond nearClipPlane"},
      {"text past its limit", "levels/a.json", Level(R"({"type": "Text", "text": ")" + std::string(70000, 'a') + "\"}"),
       "/nodes/0/components/0/text: a text of 70000 bytes is longer than the limit of 65536"},
      {"animation keys past their limit", "anims/a.json", Controller(ManyKeys(70000)),
       "/keys: a list of 70000 entries is longer than the limit of 65536"},
  };
  app::RegisterAllTypes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new folder for each case keeps the faulty file of one row out of the next row's report.
    TempDir dir;
    // The build list is empty, yet the case's file must be reported, so the check has to look at
    // files that no build entry names.
    dir.Write("project.json", R"({"buildList": [], "layers": ["Default"]})");
    dir.Write(c.file, c.text);
    ContentCheckReport report = ContentCheck::Run(dir.Path());
    std::string all;
    for (const auto& t : report.errors.Texts()) all += t + "\n";
    EXPECT_THAT(all, HasSubstr(c.message));
  }
}

// A layer mask may name the project's layers; check reads them from the project file, as a
// running game does, and names the project's layers when one is unknown.
TEST(ContentCheckTest, ALayerMaskNamesTheProjectsLayers) {
  app::RegisterAllTypes();
  const struct {
    // Names and layer numbers may be mixed in one list, as the first case does.
    const char* mask;
    std::string error;  // empty when the level is clean
  } cases[] = {
      {R"(["Paintable", 0])", ""},
      {R"(["Paintabel"])", "no physics layer is named 'Paintabel' (named layers: Default, Paintable)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    TempDir dir;
    dir.Write("project.json", R"({"buildList": ["levels/a.json"], "layers": ["Default", "Paintable"]})");
    dir.Write("levels/a.json", Level(std::string(R"({"type": "MeshPaintRay", "layers": )") + c.mask + "}"));
    ContentCheckReport report = ContentCheck::Run(dir.Path());
    std::string all;
    for (const auto& t : report.errors.Texts()) all += t + "\n";
    // An expected success allows no error at all, whereas an expected error only has to be among
    // those reported.
    if (c.error.empty())
      EXPECT_EQ(all, "");
    else
      EXPECT_THAT(all, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace rg::test
