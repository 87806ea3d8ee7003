#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ProgramRunner.h"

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

}  // namespace
}  // namespace rg::test
