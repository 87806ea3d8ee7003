/*
 * Plays a level in a window: reads the flags, opens the window, starts a LevelRun with the
 * player's settings and sound, and loops until the window asks to quit. The window comes before
 * the run because the run needs its size in pixels. Each turn of the loop passes window events to
 * the input queue, takes in changed content files, advances the engine, draws the scene and sleeps
 * as long as the pacer says. The time each frame's work takes also decides whether the samples per
 * pixel change.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/CommandLine.h"
#include "app/ContentReloader.h"
#include "app/Commands.h"
#include "app/LevelRun.h"
#include "app/RenderSamples.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/AdaptiveSamples.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/runtime/FramePacer.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/StoredSettings.h"
#include "platform/window/SdlWindow.h"

namespace rg::app {

namespace {

// Nothing ties this text to the code: a change to the flags parsed below, or to a default, has to
// be repeated here by hand.
const char* const kPlayHelp =
    "usage: robogrip play [--level N | --scene FILE] [--seed K] [--debug] [--lang ru|en]\n"
    "                     [--samples 1|2|4] [--content DIR]\n"
    "\n"
    "Opens a window (540 x 960, resizable) and plays scene N of the build list, at the\n"
    "display's refresh rate (60 frames a second where the display does not say).\n"
    "\n"
    "  --level N      build index of the scene to play (default: the first level not finished yet)\n"
    "  --scene FILE   a scene file of the content folder, in or out of the build list\n"
    "  --seed K       seed of the random generator, an unsigned integer (default 0)\n"
    "  --debug        shows the stage-stepping buttons and the frame counter, as the stored\n"
    "                 setting \"Debug\" does\n"
    "  --lang ru|en   language of the interface texts (default: the stored setting\n"
    "                 \"Language\", 0 Russian or 1 English; Russian when unset)\n"
    "  --samples 1|2|4  samples per pixel for smooth edges (default: the stored setting\n"
    "                 \"Samples\", else 4; 1 is the fastest on a software renderer)\n"
    "  --content DIR  content folder (default: this build's content/)\n"
    "\n"
    "Controls: the mouse or a finger on the screen; arrow keys or WASD move the stick,\n"
    "Space is interact, Escape pauses and resumes (and closes the level menu); closing the\n"
    "window quits.\n"
    "\n"
    "The level follows its files: a change to a file of the content folder (looked at four\n"
    "times a second) reloads the running level, the camera kept where it is; F5 reloads by\n"
    "hand. Files with errors leave the level running as it was and show the errors on the\n"
    "screen, as robogrip check prints them, until they are mended.\n"
    "Needs a display; without one use robogrip run (headless, prints the log) or\n"
    "robogrip shot (headless, draws a frame into a PNG).\n"
    "\n"
    "Exit status: 0 when the window is closed, 2 for a bad command line, content errors or\n"
    "no display.\n";

// Printed after any failure to open the window, not only when the display is missing.
const char* const kHeadlessHint =
    "robogrip play needs a display; headless, use 'robogrip run --level N' to run a level and\n"
    "print its log, or 'robogrip shot --level N --out FILE.png' to draw it into an image.\n";

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  // --size, --input and --data are not taken here, so ReadLevelOptions leaves their fields alone.
  // --debug stands in the separate list because it has no value.
  if (!CommandLine::Parse(args, {"--level", "--scene", "--seed", "--lang", "--samples", "--content"}, cl, error,
                          {"--debug"}))
    return UsageError("play", error);
  if (cl.help) {
    std::fputs(kPlayHelp, stdout);
    return kExitOk;
  }
  if (!cl.positional.empty()) return UsageError("play", "unexpected argument '" + cl.positional[0] + "'");
  LevelOptions options;
  if (!ReadLevelOptions(cl, false, options, error)) return UsageError("play", error);
  // --level 0 must differ from no --level at all, and `options.level` is 0 in both cases, so the
  // flags themselves are asked.
  options.firstUnfinished = !cl.Has("--level") && !cl.Has("--scene");

  WindowFailure failure = WindowFailure::None;
  WindowOptions windowOptions;
  // The window is made before the level starts, so the player's settings are read here.
  StoredSettings playerSettings(DataDirectory());
  windowOptions.samples = RenderSamples(options.samples, playerSettings);
  auto window = SdlWindow::Open(windowOptions, failure, error);
  if (!window) {
    if (failure == WindowFailure::NoDisplay)
      std::fprintf(stderr, "robogrip play: no display to open a window on (%s)\n%s", error.c_str(), kHeadlessHint);
    else
      std::fprintf(stderr, "robogrip play: %s\n%s", error.c_str(), kHeadlessHint);
    return kExitUsage;
  }

  // Pixels, which on a high-density display can be more than the window's nominal size.
  options.screen = window->DrawableSize();
  options.sound = true;
  options.playerData = true;
  int exitCode = kExitOk;
  // Declared after `window`, so the run and its engine are destroyed while the window still
  // exists.
  auto run = LevelRun::Start("play", options, exitCode);
  if (!run) return exitCode;

  Engine& engine = run->GetEngine();
  ContentReloader reloader(engine, options.content, run->SceneFile());
  // Holds a pointer to the run's content folder, so it must not outlive `run`; being declared
  // later, it is destroyed first.
  RenderListBuilder builder(&run->Content());
  RenderList list;
  using Clock = FramePacer::Clock;
  // Vsync alone does not hold every display (or a virtual one) to its rate; the pacer keeps
  // the game from spinning hundreds of frames a second.
  FramePacer pacer(window->RefreshRate());
  // A machine too slow for the chosen samples per pixel gives up smooth edges before frames:
  // a frame is long when its work (a vsync wait included) runs past the display's interval.
  AdaptiveSamples samples(window->Samples(), 1.15 / pacer.FramesPerSecond());
  // Taken after loading, so the first frame's step does not include the time the level took to
  // load.
  auto last = Clock::now();
  for (;;) {
    const WindowRequests requests = window->PumpEvents(Input::Queue());
    if (requests.quit) break;
    if (requests.resized) ApplyScreenSize(window->DrawableSize());

    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    // A reload by hand replaces this turn's poll.
    if (requests.reload)
      reloader.Reload();
    else
      reloader.Poll(dt);
    // The engine clamps long frames (a dragged window, a breakpoint) itself.
    engine.Frame(dt);
    // Uses the time from the start of the turn, so that drawing and the pacer's sleep count
    // towards the next `dt` and game time keeps up with real time.
    last = now;
    const Vec2 size = window->DrawableSize();
    builder.Build(engine.ActiveScene(), static_cast<int>(size.x), static_cast<int>(size.y), list);
    window->Render(list);
    const auto done = Clock::now();
    // Measures from `now` to the end of drawing, without the sleep. At 60 frames a second the
    // limit set above is 1.15 / 60, about 19.2 ms. True means that `samples` has settled on
    // another count for the window to take.
    if (samples.AddFrame(std::chrono::duration<double>(done - now).count())) {
      std::string samplesError;
      // Has to be worked out before SetSamples, because afterwards the window may already report
      // the new count. Going from 4 to 2 makes it true.
      const bool lower = samples.Samples() < window->Samples();
      if (window->SetSamples(samples.Samples(), samplesError))
        Log::Info(std::string(lower ? "frames run long" : "frames run well within time") +
                  ": the 3D view is drawn with " + std::to_string(window->Samples()) + " samples per pixel now");
      else
        Log::Warning("the samples per pixel stay as they were: " + samplesError);
    }
    // The pacer gets `done`, the moment drawing ended, so the wait can allow for the time the
    // frame has already used.
    std::this_thread::sleep_for(pacer.WaitAfterFrame(done));
  }
  return kExitOk;
}

}  // namespace rg::app
