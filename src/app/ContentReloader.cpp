/*
 * Compares snapshots of a content folder and rebuilds the running scene from its files when they
 * differ. The owner calls Poll with elapsed time; it takes a snapshot, compares it with seen_ and
 * hands over to Reload, which loads everything before it changes the engine. A failure on the way
 * goes through Fail, which keeps the lines in errors_, logs them and draws them into the scene
 * that is still running. errorText_ refers to that drawn text, and Poll uses it to notice that the
 * text has gone with its scene.
 */
#include "app/ContentReloader.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace rg::app {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ErrorLines(const ContentErrors& errors) {
  std::vector<std::string> lines;
  for (const auto& e : errors.All()) lines.push_back("error: " + e.Text());
  return lines;
}

struct CameraPose {
  Vec3 position;
  Quat rotation;
};

// Copies the pose out, because the camera itself goes when its scene is replaced; empty without a
// scene or a main camera.
std::optional<CameraPose> MainCameraPose(Engine& engine) {
  if (!engine.HasScene()) return std::nullopt;
  const Camera* camera = Camera::Main(engine.ActiveScene());
  if (!camera) return std::nullopt;
  return CameraPose{camera->Node().Position(), camera->Node().Rotation()};
}

}  // namespace

// The first snapshot is taken here, so the files as they are at construction count as known and do
// not set off a reload. seen_ is declared after contentDir_, which Look reads.
ContentReloader::ContentReloader(Engine& engine, fs::path contentDir, std::string outsideScene)
    : engine_(engine), contentDir_(std::move(contentDir)), outsideScene_(std::move(outsideScene)), seen_(Look()) {}

ContentReloader::Stamps ContentReloader::Look() const {
  // Files come and go while the folder is walked (an editor saves through a temporary file):
  // what cannot be read now is simply not seen, and the next look sees it.
  Stamps stamps;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(contentDir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    Stamp stamp;
    // symlink_status looks at a link itself, not at its target, so a link is stamped by its kind
    // alone.
    stamp.type = it->symlink_status(entryError).type();
    if (stamp.type == fs::file_type::regular) {
      stamp.size = it->file_size(entryError);
      stamp.written = it->last_write_time(entryError);
    }
    if (!entryError) stamps.emplace(it->path().lexically_relative(contentDir_).generic_string(), stamp);
  }
  return stamps;
}

bool ContentReloader::Poll(float dt) {
  sinceLook_ += dt;
  if (sinceLook_ < kPollSeconds) return false;
  // The remainder is dropped, so a long frame leads to one look and not to several in a row.
  sinceLook_ = 0;
  Stamps now = Look();
  if (now == seen_) {
    if (!errors_.empty() && !errorText_) ShowErrors();  // the game moved on to another scene
    return false;
  }
  // Stored before the reload, so faulty files are tried once and not again at each look until they
  // change.
  seen_ = std::move(now);
  Reload();
  return true;
}

bool ContentReloader::Reload() {
  ContentErrors errors;
  auto project = Project::Load(contentDir_, errors);
  if (!project) {
    Fail(ErrorLines(errors));
    return false;
  }
  const int buildIndex = engine_.HasScene() ? engine_.ActiveScene().BuildIndex() : -1;
  const auto& buildList = project->BuildList();
  // Index -1 stands for a scene outside the list and uses outsideScene_. With three entries in the
  // list, index 2 still finds its file, while index 3 fails even if outsideScene_ is set.
  std::string file = outsideScene_;
  if (buildIndex >= 0 && buildIndex < static_cast<int>(buildList.size()))
    file = buildList[static_cast<std::size_t>(buildIndex)];
  else if (buildIndex >= 0 || file.empty()) {
    Fail({"error: " + (contentDir_ / "project.json").string() + ": the build list no longer has the running level (build index " +
          std::to_string(buildIndex) + ")"});
    return false;
  }
  auto shared = std::make_shared<const Project>(std::move(*project));
  auto db = std::make_shared<AssetDatabase>(contentDir_, shared->Layers());
  LoadedScene loaded;
  if (!SceneLoader::LoadFile(*db, file, loaded, errors)) {
    Fail(ErrorLines(errors));
    return false;
  }
  // Read before SetScene, which replaces the scene this camera belongs to.
  const auto pose = MainCameraPose(engine_);
  // Later level changes read the new files too.
  UseBuildList(engine_, shared, db);
  Scene& scene = engine_.SetScene(SceneLoader::MakeScene(std::move(loaded), fs::path(file).stem().string(), buildIndex));
  if (Camera* camera = Camera::Main(scene); camera && pose) {
    camera->Node().SetPosition(pose->position);
    camera->Node().SetRotation(pose->rotation);
  }
  errors_.clear();
  errorText_.reset();
  Log::Info("reloaded " + file);
  return true;
}

void ContentReloader::Fail(std::vector<std::string> errors) {
  errors_ = std::move(errors);
  for (const auto& line : errors_) Log::Warning("not reloaded: " + line);
  ShowErrors();
}

// A panel over the top of the screen, above every other canvas, in the running scene: it
// goes with that scene, so a good reload or the next level clears it.
void ContentReloader::ShowErrors() {
  // There is nothing to draw into yet: errors_ stays filled and errorText_ empty, so a later Poll
  // tries again.
  if (!engine_.HasScene()) return;
  std::string text;
  for (const auto& line : errors_) text += (text.empty() ? "" : "\n") + line;
  if (Text* shown = errorText_.get()) {
    shown->SetText(std::move(text));
    return;
  }
  Scene& scene = engine_.ActiveScene();
  SceneNode& root = scene.CreateNode("ContentErrors");
  root.AddComponent<Canvas>().sortingOrder = 10000;
  SceneNode& panel = scene.CreateNode("Panel", &root);
  auto& rect = panel.AddComponent<RectTransform>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {-20, 600};
  rect.SetAnchoredPosition({0, -10});
  panel.AddComponent<Image>().color = {0, 0, 0, 0.8f};
  SceneNode& label = scene.CreateNode("Text", &panel);
  auto& labelRect = label.AddComponent<RectTransform>();
  labelRect.anchorMin = {0, 0};
  labelRect.anchorMax = {1, 1};
  labelRect.sizeDelta = {-30, -30};
  Text& shown = label.AddComponent<Text>();
  shown.richText = false;
  shown.fontSize = 26;
  shown.alignment = TextAlignment::Left;
  shown.color = {1, 0.45f, 0.4f, 1};
  shown.SetText(std::move(text));
  errorText_ = &shown;
}

}  // namespace rg::app
