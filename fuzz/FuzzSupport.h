#pragma once
// Shared by the fuzzers: a private scratch folder for readers that take a file, and a way
// to hand them the input as one.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "app/AllTypes.h"
#include "platform/assets/Project.h"
#include "platform/codec/ContentError.h"

namespace rg::fuzz {

/// A folder of this process's own under the system's temporary folder, removed at exit.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "robogrip-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

/// Replaces `file` with the fuzzer's input.
inline void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// The shipped project, read once with the game's types registered, for the readers that
/// need the shipped content around their input.
inline std::shared_ptr<const Project> ShippedProject() {
  static const std::shared_ptr<const Project> project = [] {
    app::RegisterAllTypes();
    ContentErrors errors;
    return std::make_shared<const Project>(Project::Read(ROBOGRIP_CONTENT_DIR, errors));
  }();
  return project;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rg::fuzz
