// A level file is played as well as read: any bytes that load as a scene run for a few
// hundred frames in an engine of their own, with the shipped content around them and input
// made of the bytes after the first NUL (a player's stick, taps, touches and pointer), and
// nothing may crash, hang or trip a sanitizer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayScript.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"
#include "platform/widgets/Canvas.h"

namespace {

constexpr int kFrames = 300;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kWidth = 540, kHeight = 960;

// A replay script of one event per three bytes, a frame apart, always well-formed: a pointer
// is pressed before it drags or lifts.
std::string InputScript(std::string_view bytes) {
  std::string script = "[";
  bool pointerDown = false;
  for (std::size_t i = 0; i + 2 < bytes.size() && i / 3 < rg::ReplayScript::kMaxEntries; i += 3) {
    const auto kind = static_cast<unsigned char>(bytes[i]) % 7;
    const float a = static_cast<unsigned char>(bytes[i + 1]) / 255.0f;
    const float b = static_cast<unsigned char>(bytes[i + 2]) / 255.0f;
    const std::string t = "{\"t\": " + std::to_string((i / 3) * kDt) + ", ";
    const std::string point = "[" + std::to_string(a * kWidth) + ", " + std::to_string(b * kHeight) + "]}";
    std::string entry;
    if (kind == 0) entry = t + "\"stick\": [" + std::to_string(a * 2 - 1) + ", " + std::to_string(b * 2 - 1) + "]}";
    if (kind == 1) entry = t + "\"stick\": null}";
    if (kind == 2) entry = t + "\"tap\": \"interact\"}";
    if (kind == 3) entry = t + "\"touch\": \"swipe\"}";
    if (kind == 4) entry = t + (pointerDown ? "\"drag\": " : "\"press\": ") + point;
    if (kind == 5 && pointerDown) entry = t + "\"release\": " + point;
    if (kind == 4) pointerDown = true;
    if (kind == 5) pointerDown = false;
    if (entry.empty()) continue;
    script += (script.size() > 1 ? ", " : "") + entry;
  }
  return script + "]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = rg::fuzz::AsText(data, size);
  const std::size_t split = text.find('\0');
  const std::shared_ptr<const rg::Project> project = rg::fuzz::ShippedProject();
  // A database and an engine per input, so that no input depends on what an earlier one left.
  auto db = std::make_shared<rg::AssetDatabase>(ROBOGRIP_CONTENT_DIR, project->Layers());
  rg::LoadedScene loaded;
  rg::ContentErrors errors;
  if (!rg::SceneLoader::LoadText(*db, text.substr(0, split), "levels/fuzz.json", loaded, errors)) return 0;
  std::vector<std::string> scriptErrors;
  const std::string script = split == std::string_view::npos ? "[]" : InputScript(text.substr(split + 1));
  auto replay = std::make_shared<rg::ReplayPlayer>(rg::ReplayScript::Parse(script, "fuzz input", scriptErrors));
  if (!scriptErrors.empty()) ::abort();  // the script above is made well-formed

  rg::Services::Reset();  // settings in memory, fresh for each input
  rg::Engine engine;
  rg::Random::Seed(1);
  rg::Input::Queue().SetScreenSize({kWidth, kHeight});
  rg::Canvas::SetScreenSize({kWidth, kHeight});
  rg::Input::AddSource(replay);
  rg::UseBuildList(engine, project, db);
  engine.SetScene(rg::SceneLoader::MakeScene(std::move(loaded), "fuzz", -1));
  for (int frame = 0; frame < kFrames; ++frame) engine.Frame(kDt);
  return 0;
}
