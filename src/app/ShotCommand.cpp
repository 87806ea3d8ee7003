/*
 * Runs a level without a window and writes a picture of its final state as a PNG. The checks go
 * from cheap to costly: command line, output path, level start and graphics context all have to
 * succeed before the first frame runs. The frames only advance the engine; the draw list is built
 * once after the loop, rendered offscreen, read back and written. A failure at any step prints its
 * reason to stderr and returns without the "wrote" line.
 */
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/LevelRun.h"
#include "app/RenderSamples.h"
#include "platform/render/gl/OffscreenRenderer.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/services/StoredSettings.h"

namespace rg::app {

namespace {

// The defaults here, such as 60 frames and the 1/60 s frame time, repeat values fixed in
// ShotCommand; change both together.
const char* const kShotHelp =
    "usage: robogrip shot (--level N | --scene FILE) --out FILE.png [--frames F] [--size WxH]\n"
    "                     [--input FILE] [--seed K] [--data DIR] [--debug] [--lang ru|en]\n"
    "                     [--samples 1|2|4] [--content DIR]\n"
    "\n"
    "Runs scene N of the build list (or a scene file) headless with a frame time of 1/60 s,\n"
    "then draws the last frame (what the camera and the interface show) offscreen and writes\n"
    "it as a PNG.\n"
    "\n"
    "  --level N      build index of the scene\n"
    "  --scene FILE   a scene file of the content folder, in or out of the build list\n"
    "  --out FILE     the PNG file to write, its name ending in .png (required)\n"
    "  --frames F     frames to run before the picture, 0..10000000 (default 60)\n"
    "  --size WxH     picture size in pixels, each side 1..8192 (default 540x960)\n"
    "  --input FILE   replay script of timed input, as for the tests\n"
    "  --seed K       seed of the random generator, an unsigned integer (default 0)\n"
    "  --data DIR     folder for settings and analytics (default: $ROBOGRIP_DATA_DIR, else a\n"
    "                 fresh temporary folder removed at the end; never the player's)\n"
    "  --debug        shows the stage-stepping buttons and the frame counter, as the stored\n"
    "                 setting \"Debug\" does\n"
    "  --lang ru|en   language of the interface texts (default: the stored setting\n"
    "                 \"Language\", 0 Russian or 1 English; Russian when unset)\n"
    "  --samples 1|2|4  samples per pixel for smooth edges (default: the stored setting\n"
    "                 \"Samples\", else 4)\n"
    "  --content DIR  content folder (default: this build's content/)\n"
    "\n"
    "Exit status: 0 when the picture is written, 2 for a bad command line, content errors,\n"
    "an output that cannot be written or no offscreen GLES 3 context.\n";

int UsageError(const std::string& message) { return app::UsageError("shot", message); }

// Why `out` cannot be written, checked before any frame runs; empty when it looks writable.
std::string OutputProblem(const std::string& out) {
  namespace fs = std::filesystem;
  // With an error_code the filesystem queries report failure as false instead of throwing. A path
  // that cannot be examined thus passes the first test but is refused by the folder test below.
  std::error_code ec;
  const fs::path file(out);
  if (fs::is_directory(file, ec)) return "cannot write " + out + ": it is a folder";
  // The picture is always PNG: a name that promises another format would mislead whoever opens it.
  std::string extension = file.extension().string();
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes outside ASCII can have. "shot.PNG" passes; "shot.png.txt" does not, and neither
  // does a file named just ".png", which has no extension for std::filesystem.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".png") return "cannot write " + out + ": the picture is a PNG, so the name must end in .png";
  // A bare name such as "shot.png" has no parent path, and an empty path is not a directory, so
  // the current folder is tested instead. "out/shot.png" tests "out", which must already exist
  // since nothing here creates it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "cannot write " + out + ": no folder " + folder.string();
  return {};
}

}  // namespace

int ShotCommand(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!CommandLine::Parse(args,
                          {"--level", "--scene", "--out", "--frames", "--size", "--input", "--seed", "--data", "--lang",
                           "--samples", "--content"},
                          cl, error, {"--debug"}))
    return UsageError(error);
  if (cl.help) {
    std::fputs(kShotHelp, stdout);
    return kExitOk;
  }
  if (!cl.positional.empty()) return UsageError("unexpected argument '" + cl.positional[0] + "'");
  LevelOptions options;
  if (!ReadLevelOptions(cl, true, options, error)) return UsageError(error);
  // An empty value counts as missing, so the path checks below have a name to work on.
  if (!cl.Has("--out") || cl.values["--out"].empty()) return UsageError("--out FILE.png is required");
  const std::string out = cl.values["--out"];
  // 60 frames of 1/60 s are one second of play. With --frames 0 the loop is skipped and the
  // picture shows the level as it was started.
  long long frames = 60;
  if (cl.Has("--frames") && !ParseInteger(cl.values["--frames"], 0, kMaxFrames, frames))
    return UsageError("--frames needs an integer from 0 to 10000000, got '" + cl.values["--frames"] + "'");
  int width = kDefaultScreenWidth, height = kDefaultScreenHeight;
  if (cl.Has("--size") && !ParseSize(cl.values["--size"], width, height))
    return UsageError("--size needs WIDTHxHEIGHT in pixels, each from 1 to 8192 (such as 540x960), got '" +
                      cl.values["--size"] + "'");
  // Checked before the level starts, so a mistyped path does not cost a long run. The file can
  // still fail to be written later, which WritePng reports.
  if (std::string problem = OutputProblem(out); !problem.empty()) {
    std::fprintf(stderr, "robogrip shot: %s\n", problem.c_str());
    return kExitUsage;
  }

  // The engine's screen and the picture get the same size, so the interface is laid out for the
  // pixels that are drawn. Set after ReadLevelOptions, so these values win over a screen stored
  // there.
  options.screen = {static_cast<float>(width), static_cast<float>(height)};
  int exitCode = kExitOk;
  auto run = LevelRun::Start("shot", options, exitCode);
  if (!run) return exitCode;
  // Created before the frames run, so a machine without a usable context fails at once instead of
  // after up to 10000000 frames. On failure error holds the reason printed below.
  auto renderer = OffscreenRenderer::Create(error, RenderSamples(options.samples, StoredSettings::Instance()));
  if (!renderer) {
    std::fprintf(stderr, "robogrip shot: no offscreen GLES 3 context to draw with: %s\n", error.c_str());
    return kExitUsage;
  }
  Engine& engine = run->GetEngine();
  // The frame time is fixed, not measured, so the same number of frames covers the same game time
  // however fast the machine is.
  for (long long i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);

  // The builder reads the run's content through a plain pointer, so run has to outlive it; being
  // declared earlier, it does.
  RenderListBuilder builder(&run->Content());
  RenderList list;
  builder.Build(engine.ActiveScene(), width, height, list);
  // One file that cannot be drawn is enough to stop, so a picture with parts missing is not
  // written.
  if (builder.ErrorCount() > 0) {
    std::fprintf(stderr, "robogrip shot: content files could not be drawn (listed above); no picture written\n");
    return kExitContent;
  }
  renderer->Render(list);
  const PixelImage image = renderer->ReadPixels();
  // The size read back is compared before writing, so a failed or smaller frame does not replace
  // an existing file at that path.
  if (image.width != width || image.height != height) {
    std::fprintf(stderr, "robogrip shot: the offscreen frame could not be drawn at %dx%d\n", width, height);
    return kExitUsage;
  }
  // WritePng returns the reason for a failure, and an empty string means the picture was written.
  if (std::string failed = WritePng(image, out); !failed.empty()) {
    std::fprintf(stderr, "robogrip shot: %s\n", failed.c_str());
    return kExitUsage;
  }
  std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
  return kExitOk;
}

}  // namespace rg::app
