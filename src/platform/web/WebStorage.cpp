#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/services/DurableFile.h"

namespace rg {

namespace {

// One copy at a time: a write during a copy asks for one more copy after it.
// JavaScript, which the formatter would break:
// clang-format off
EM_JS(void, SyncStoredFolder, (), {
  if (Module.robogripSyncing) {
    Module.robogripSyncAgain = true;
    return;
  }
  Module.robogripSyncing = true;
  const done = function(error) {
    if (error) console.warn("storage: the browser did not keep the data: " + error);
    else console.log("storage: saved");
    if (Module.robogripSyncAgain) {
      Module.robogripSyncAgain = false;
      FS.syncfs(false, done);
      return;
    }
    Module.robogripSyncing = false;
  };
  FS.syncfs(false, done);
});
// clang-format on

}  // namespace

void WebStorage::Install() {
  setenv("ROBOGRIP_DATA_DIR", kDataDir, 1);
  SetDurableWriteHook([] { SyncStoredFolder(); });
}

}  // namespace rg
