#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRunner.h"
#include "fixtures/TempDir.h"
#include "platform/render/image/PixelImage.h"

namespace rg::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlayTest, WithoutADisplayExitsTwoAndPointsToTheHeadlessCommands) {
  struct Case {
    const char* environment;
    const char* why;
  };
  const Case cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=robogrip-none", "SDL could not start its video"},
      // An X display that cannot be reached, with the X11 driver pinned so SDL tries no other.
      {"env -u WAYLAND_DISPLAY DISPLAY=/nonexistent/robogrip:0 SDL_VIDEODRIVER=x11", "SDL could not start its video"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    ProgramResult r = RunRobogrip("play --level 0", c.environment);
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr("robogrip play: no display to open a window on"));
    EXPECT_THAT(r.output, HasSubstr(c.why));
    EXPECT_THAT(r.output, HasSubstr("robogrip run --level N"));
    EXPECT_THAT(r.output, HasSubstr("robogrip shot --level N --out FILE.png"));
  }
}

TEST(PlayTest, BadCommandLinesFailBeforeAnyWindowOpens) {
  struct Case {
    const char* args;
    const char* output;
  };
  const Case cases[] = {
      {"play --level x", "robogrip play: --level needs a build index (an integer from 0), got 'x'"},
      {"play --seed -1", "robogrip play: --seed needs an unsigned integer, got '-1'"},
      {"play --frames 3", "robogrip play: unknown option '--frames'"},
      {"play now", "robogrip play: unexpected argument 'now'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramResult r = RunRobogrip(c.args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exit, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.output));
    EXPECT_THAT(r.output, Not(HasSubstr("no display")));
  }
}

/// Pixels of `image` whose colour `match` accepts.
template <class Match>
int CountPixels(const PixelImage& image, Match match) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    n += match(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) ? 1 : 0;
  return n;
}

// The game in a real window: `play` on a virtual X display (Xvfb, drawn by Mesa) for a few
// seconds, the screen grabbed, and the game closed with SIGTERM as a session's end would.
// The driver's own allocations are not the game's, so leak reports are off for this run.
TEST(PlayTest, TheSandboxIsDrawnInAWindowAndClosesCleanly) {
  const TempDir dir;
  dir.Write("run.sh", "ASAN_OPTIONS=detect_leaks=0 ROBOGRIP_DATA_DIR=\"$1\" '" ROBOGRIP_BINARY
                      "' play --scene '" ROBOGRIP_SOURCE_DIR
                      "/content/levels/sandbox.json' --debug 2>&1 &\n"
                      "game=$!\n"
                      "sleep 6\n"
                      "xwd -root -silent | convert xwd:- \"$1/screen.png\"\n"
                      "kill -TERM $game\n"
                      "wait $game\n");
  const std::string folder = dir.Path().string();
  const ProgramResult run =
      RunCommand("xvfb-run -a -s '-screen 0 540x960x24' sh '" + folder + "/run.sh' '" + folder + "'");
  ASSERT_EQ(run.exit, 0) << run.output;  // the game's own log lines included
  EXPECT_THAT(run.output, HasSubstr("stage: FillingBox"));
  EXPECT_THAT(run.output, Not(HasSubstr("error")));

  const ImageLoadResult loaded = ReadImageFile(folder + "/screen.png");
  ASSERT_EQ(loaded.error, "") << run.output;
  const PixelImage& screen = loaded.image;
  EXPECT_EQ(screen.width, 540);
  EXPECT_EQ(screen.height, 960);
  // The sky's gradient fills the top, the arm's orange parts and the table's wood show below.
  const int sky = CountPixels(screen, [](int r, int g, int b) { return b > 200 && b > r + 40 && g > r; });
  const int orange = CountPixels(screen, [](int r, int g, int b) { return r > 200 && g > 100 && g < 190 && b < 90; });
  const int wood = CountPixels(screen, [](int r, int g, int b) { return r > 150 && r > g + 25 && g > b + 20; });
  EXPECT_GT(sky, 540 * 100) << "sky pixels";
  EXPECT_GT(orange, 2000) << "arm pixels";
  EXPECT_GT(wood, 540 * 100) << "table pixels";
}

}  // namespace
}  // namespace rg::test
