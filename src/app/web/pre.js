// Runs before the program: the stored data folder and what the page shows when the program
// stops.

// The data directory (WebStorage::kDataDir) lives in the browser's IndexedDB: it is filled
// from there before main() runs, and copied back after each save (WebStorage.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("robogrip-data");
  FS.syncfs(true, function (error) {
    if (error) console.warn("storage: the stored data could not be read: " + error);
    removeRunDependency("robogrip-data");
  });
});

Module.onAbort = function (what) {
  const box = document.getElementById("message");
  box.textContent = "robogrip stopped: " + what + ". Reload the page to start again.";
  box.hidden = false;
};
