#pragma once

namespace rg {

/// The data directory of the browser build: a folder that the page (pre.js) mounts over the
/// browser's IndexedDB and fills from it before the program starts, so that the coin total
/// and the settings survive a reload.
class WebStorage {
 public:
  /// Where the page mounts the stored folder.
  static constexpr const char* kDataDir = "/data";

  /// Points the game's data directory at the stored folder and copies the folder into the
  /// browser's storage after every durable write; the page logs "storage: saved" each time
  /// a copy has gone through.
  static void Install();
};

}  // namespace rg
