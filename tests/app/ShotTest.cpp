/*
 * Runs the shot command of the robogrip program from outside and judges it by exit code, printed
 * text and the PNG it leaves in a temporary folder. Runs that have to draw go through Shoot, which
 * notes a missing graphics context in skipped_; the test body must look at skipped_ before it
 * asserts anything about the run. Pictures are read back with Read and sampled at chosen pixels.
 * Runs that must be refused call RunRobogrip directly and expect exit code 2 with a reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"
#include "platform/render/image/PixelImage.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;

// Has to stay part of the message the program prints when it cannot draw; if the two drift apart,
// machines without a context fail these tests instead of skipping them.
constexpr const char* kNoContext = "no offscreen GLES 3 context";

// A level with a camera looking at a red cube and a green panel in the bottom-left corner
// of its interface (300 x 200 units of the 1080 x 1920 reference).
void WriteCubeLevel(const TempDir& dir) {
  // The cube level is the only entry of the build list, which is why the tests ask for it with
  // --level 0.
  dir.Write("project.json", R"({"buildList": ["levels/cube.json"], "layers": ["Default"]})");
  dir.Write("materials/red.json", R"({"type": "Material", "color": [0.9, 0.1, 0.1, 1]})");
  dir.Write("levels/cube.json", R"({"nodes": [
    {"name": "Camera", "position": [0, 2, -4], "rotation": [20, 0, 0],
     "components": [{"type": "Camera", "isMain": true}]},
    {"name": "Cube", "position": [0, 0.5, 0],
     "components": [{"type": "MeshFilter", "mesh": "cube"},
                    {"type": "MeshRenderer", "materials": ["materials/red.json"]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [300, 200], "anchoredPosition": [0, 0]},
        {"type": "Image", "color": [0, 1, 0, 1]}]}]}
  ]})");
}

// Compares channels with each other, so shading may darken the cube: (0.4, 0.1, 0.1) still passes,
// while a grey of (0.4, 0.4, 0.4) does not.
bool IsRed(Rgba c) { return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b; }
// Nearly exact, unlike IsRed, because the panel's colour is expected on the screen as it was
// written, (0, 1, 0).
bool IsGreen(Rgba c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; }

class ShotTest : public ::testing::Test {
 protected:
  // Runs `robogrip shot`; skips the test where this machine cannot draw offscreen.
  ProgramResult Shoot(const std::string& args) {
    ProgramResult r = RunRobogrip("shot " + args);
    // Only remembers the reason. GTEST_SKIP returns from the function it stands in, so used here
    // it could not end the test.
    if (r.output.find(kNoContext) != std::string::npos) skipped_ = r.output;
    return r;
  }
  PixelImage Read(const std::string& file) {
    ImageLoadResult loaded = ReadImageFile(file);
    // ASSERT_EQ cannot be used in a function that returns a value. After a failed load the image
    // is returned anyway, and the callers' ASSERT_EQ on its size stops the test before a pixel is
    // read.
    EXPECT_EQ(loaded.error, "");
    return loaded.image;
  }

  TempDir dir_;
  std::string skipped_;
};

TEST_F(ShotTest, DrawsTheCameraViewAndTheInterfaceAtTheRequestedSize) {
  WriteCubeLevel(dir_);
  const std::string out = (dir_.Path() / "cube.png").string();
  ProgramResult r = Shoot("--level 0 --frames 3 --size 200x300 --content " + ShellQuote(dir_.Path().string()) +
                          " --out " + ShellQuote(out));
  // Comes before the exit code check, which would otherwise report a machine without a context as
  // a failure.
  if (!skipped_.empty()) GTEST_SKIP() << "cannot draw offscreen here: " << skipped_;
  ASSERT_EQ(r.exit, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("wrote " + out + " (200x300)"));

  PixelImage image = Read(out);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 300);
  // (100, 150) is the centre of the 200 x 300 picture. The camera is 2 up and 4 back, pitched by
  // 20 degrees, so its axis passes the cube's place at a height of 2 - 4 * tan(20°) = 0.54, close
  // to the cube's middle at 0.5.
  EXPECT_TRUE(IsRed(image.At(100, 150))) << "the cube sits in the middle of the view";
  // Rows count from the bottom: y = 290 is near the top edge here, and the bottom-left panel below
  // is sampled at small y.
  EXPECT_FALSE(IsRed(image.At(100, 290))) << "the sky above it is the clear colour";
  // The reference 1080 x 1920 fits into 200 x 300 at 0.156 pixels per unit: the panel's
  // 300 x 200 units cover 46.9 x 31.25 pixels.
  EXPECT_TRUE(IsGreen(image.At(5, 5)));
  // These three samples bracket the panel's edges: 45 < 46.9 and 30 < 31.25 lie inside, 48 is past
  // the right edge and 33 past the top one. The scale is the smaller of 200 / 1080 = 0.185 and 300
  // / 1920 = 0.156; with the larger one the panel would reach x = 55 and the check at 48 would
  // fail.
  EXPECT_TRUE(IsGreen(image.At(45, 30)));
  EXPECT_FALSE(IsGreen(image.At(48, 5)));
  EXPECT_FALSE(IsGreen(image.At(5, 33)));
}

TEST_F(ShotTest, TheFirstShippedLevelGivesAPictureOfTheRequestedSizeThatShowsSomething) {
  const std::string out = (dir_.Path() / "first.png").string();
  // No --content here, unlike the runs on the cube level.
  ProgramResult r = Shoot("--level 0 --frames 30 --size 270x480 --out " + ShellQuote(out));
  if (!skipped_.empty()) GTEST_SKIP() << "cannot draw offscreen here: " << skipped_;
  ASSERT_EQ(r.exit, 0) << r.output;
  PixelImage image = Read(out);
  ASSERT_EQ(image.width, 270);
  ASSERT_EQ(image.height, 480);
  std::set<std::uint32_t> colours;
  // Four bytes make a pixel, and i + 3 < size also holds the loop back on an empty buffer. Red,
  // green and blue are packed into one number, (1, 2, 3) giving 1 + 512 + 196608 = 197121; alpha
  // is left out, so pixels that differ only in alpha count as one colour.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert(image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 1u) << "the level's view and interface show, not just the clear colour";
}

TEST_F(ShotTest, ReplaysAnInputScriptAndRefusesABrokenOne) {
  WriteCubeLevel(dir_);
  dir_.Write("good.json", R"([{"t": 0.02, "press": [10, 10]}, {"t": 0.05, "release": [10, 10]}])");
  // The time is a string where good.json has a number. The error is expected to name the entry by
  // its index from 0.
  dir_.Write("bad.json", R"([{"t": "soon", "tap": "interact"}])");
  const std::string content = " --content " + ShellQuote(dir_.Path().string());
  const std::string out = " --out " + ShellQuote((dir_.Path() / "input.png").string());

  // The two refused scripts go through RunRobogrip and come before the skip, so they are checked
  // even on a machine that cannot draw. This demands that the program rejects a script before it
  // gives up for want of a context.
  ProgramResult bad =
      RunRobogrip("shot --level 0" + content + out + " --input " + ShellQuote((dir_.Path() / "bad.json").string()));
  EXPECT_EQ(bad.exit, 2) << bad.output;
  EXPECT_THAT(bad.output, HasSubstr("bad.json: entry 0"));
  ProgramResult missing =
      RunRobogrip("shot --level 0" + content + out + " --input " + ShellQuote((dir_.Path() / "none.json").string()));
  EXPECT_EQ(missing.exit, 2) << missing.output;
  EXPECT_THAT(missing.output, HasSubstr("none.json: cannot read the file"));

  ProgramResult good =
      Shoot("--level 0 --frames 10" + content + out + " --input " + ShellQuote((dir_.Path() / "good.json").string()));
  if (!skipped_.empty()) GTEST_SKIP() << "cannot draw offscreen here: " << skipped_;
  EXPECT_EQ(good.exit, 0) << good.output;
}

TEST_F(ShotTest, BadCommandLinesAndOutputsExitTwoWithTheReason) {
  const std::string folder = dir_.Path().string();
  // Starts with a space so that it can be appended to any arguments; appended twice it makes the
  // repeated option, and alone it is the case without --level.
  const std::string out = " --out " + ShellQuote(folder + "/x.png");
  struct Case {
    std::string args;
    std::string output;
  };
  const std::string badSize = "--size needs WIDTHxHEIGHT in pixels, each from 1 to 8192";
  // The first row pins the whole size message, including the value received; the later size rows
  // check only the shared part. 8193 is one above the upper limit and 0 one below the lower.
  const Case cases[] = {
      {"--level 0 --size 0x10" + out, badSize + " (such as 540x960), got '0x10'"},
      {"--level 0 --size 10x0" + out, badSize},
      {"--level 0 --size 10" + out, badSize},
      {"--level 0 --size x10" + out, badSize},
      {"--level 0 --size 10x" + out, badSize},
      {"--level 0 --size 10x10x10" + out, badSize},
      {"--level 0 --size -5x10" + out, badSize},
      {"--level 0 --size 8193x10" + out, badSize},
      {"--level 0 --size wide" + out, badSize},
      {"--level 0", "--out FILE.png is required"},
      {"--level 0 --out ''", "--out FILE.png is required"},
      {out, "--level N is required"},
      {"--level 0 --frames -1" + out, "--frames needs an integer from 0 to 10000000"},
      {"--level 0 --dt 0.1" + out, "unknown option '--dt'"},
      {"--level 0 --out " + ShellQuote(folder + "/missing/x.png"),
       "cannot write " + folder + "/missing/x.png: no folder"},
      {"--level 0 --out " + ShellQuote(folder), "cannot write " + folder + ": it is a folder"},
      {"--level 0 --out " + ShellQuote(folder + "/x.jpg"), "cannot write " + folder + "/x.jpg: the picture is a PNG"},
      {"--level 0 --out " + ShellQuote(folder + "/x"), "so the name must end in .png"},
      {"--level 0" + out + out, "option --out is given more than once"},
      {"--level 99" + out, "--level 99 is out of range"},
      {"--level 0 --content /nonexistent/robogrip" + out, "project.json"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the trace tells
  // which arguments failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramResult r = RunRobogrip("shot " + c.args);
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.output));
  }
}

TEST_F(ShotTest, ContentErrorsNameTheFileAndWriteNoPicture) {
  dir_.Write("project.json", R"({"buildList": ["levels/a.json"], "layers": ["Default"]})");
  // The mesh is a number where WriteCubeLevel has a name. The expected message gives its place as
  // a path with indexes from 0: first node, first component, field mesh.
  dir_.Write("levels/a.json", R"({"nodes": [{"name": "A", "components": [{"type": "MeshFilter", "mesh": 5}]}]})");
  const std::string out = (dir_.Path() / "a.png").string();
  ProgramResult r =
      RunRobogrip("shot --level 0 --content " + ShellQuote(dir_.Path().string()) + " --out " + ShellQuote(out));
  EXPECT_EQ(r.exit, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr(dir_.Path().string() + "/levels/a.json: /nodes/0/components/0/mesh"));
  // Exit code 2 alone would not show that no picture was left behind.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace rg::test
