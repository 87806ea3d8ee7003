#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace rg {
class Engine;
class Text;
}  // namespace rg

namespace rg::app {

/// Keeps a running level in step with the files of its content folder, for a designer who
/// edits them while the game runs: it looks at the folder's files a few times a second and,
/// when one was added, changed, removed or replaced, reads the project and the running level
/// again and swaps the level in with the camera where it was. Content with faults leaves the
/// running level as it is and shows the faults on screen, one per line as `check` prints
/// them, until a later edit mends them. Stored data (coins, records) is never touched.
class ContentReloader {
 public:
  /// Seconds between two looks at the folder.
  static constexpr float kPollSeconds = 0.25f;

  /// `outsideScene`: the content path of a scene played outside the build list (play --scene),
  /// else empty; scenes of the build list are found by their build index.
  ContentReloader(Engine& engine, std::filesystem::path contentDir, std::string outsideScene = {});

  /// Counts `dt` real seconds; every `kPollSeconds` looks at the folder and reloads when a
  /// file changed since the last look. True when it tried a reload.
  bool Poll(float dt);
  /// Reads the running level's files now and swaps the level in; false when they have faults
  /// (then `Errors()` lists them and the screen shows them).
  bool Reload();
  /// The faults of the last reload ("error: <file> <place>: <message>"), empty after a good one.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  // What a look at the folder sees of each entry: its kind, size and modification time.
  struct Stamp {
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const Stamp&) const = default;
  };
  using Stamps = std::map<std::string, Stamp>;

  Stamps Look() const;
  void Fail(std::vector<std::string> errors);
  void ShowErrors();

  Engine& engine_;
  std::filesystem::path contentDir_;
  std::string outsideScene_;
  Stamps seen_;
  float sinceLook_ = 0;
  std::vector<std::string> errors_;
  Ref<Text> errorText_;
};

}  // namespace rg::app
