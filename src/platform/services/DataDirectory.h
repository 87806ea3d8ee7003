#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace rg {

/// Reads one environment variable; null when it is unset (the shape of std::getenv).
using EnvironmentGetter = std::function<const char*(const char*)>;

/// Where the game keeps its stored settings and analytics: $ROBOGRIP_DATA_DIR when set,
/// else $XDG_DATA_HOME/robogrip when XDG_DATA_HOME is absolute, else
/// $HOME/.local/share/robogrip when HOME is absolute; empty when none of these applies.
std::filesystem::path DataDirectory(const EnvironmentGetter& env);

/// DataDirectory() of the process environment.
std::filesystem::path DataDirectory();

/// Creates `dir` and its missing parents with mode 0700; false with `error` set on failure.
bool EnsureDirectory(const std::filesystem::path& dir, std::string& error);

}  // namespace rg
