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

// The loading view: one bar for the two downloads (the program's WebAssembly and its data
// package), weighted by their sizes; it goes when the first frame is drawn
// (Module.robogripFirstFrame, called by the program).
(function () {
  const sizes = typeof Module.robogripFileSizes === "object" ? Module.robogripFileSizes : {};
  const wasmSize = sizes["robogrip.wasm"] || 1;
  const dataSize = sizes["robogrip.data"] || 1;
  let wasmShare = 0;
  let dataShare = 0;
  const view = document.getElementById("loading");
  const bar = document.getElementById("loading-bar");
  const text = document.getElementById("loading-text");

  function show() {
    const share = (wasmShare * wasmSize + dataShare * dataSize) / (wasmSize + dataSize);
    const percent = Math.min(100, Math.floor(share * 100));
    bar.style.width = percent + "%";
    view.setAttribute("aria-valuenow", String(percent));
    text.textContent = percent + "%";
  }

  // emscripten's data package reports "Downloading data... (loaded/total)".
  Module.setStatus = function (status) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || "");
    if (m && Number(m[2]) > 0) {
      dataShare = Math.min(1, Number(m[1]) / Number(m[2]));
      show();
    } else if (status === "") {
      dataShare = 1;
      show();
    }
  };

  // The WebAssembly is compiled while it streams in, through a stream that counts its
  // (decoded) bytes for the bar.
  Module.instantiateWasm = function (imports, done) {
    fetch(locateFile("robogrip.wasm"), { credentials: "same-origin" })
      .then(function (response) {
        if (!response.ok) throw new Error("robogrip.wasm: HTTP " + response.status);
        const reader = response.body.getReader();
        let loaded = 0;
        const counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) {
                controller.close();
                return;
              }
              loaded += part.value.byteLength;
              wasmShare = Math.min(1, loaded / wasmSize);
              show();
              controller.enqueue(part.value);
            });
          },
        });
        const typed = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
        return WebAssembly.instantiateStreaming(typed, imports);
      })
      .then(function (result) {
        done(result.instance, result.module);
      })
      .catch(function (error) {
        Module.onAbort("the program could not be loaded (" + error + ")");
      });
    return {};
  };

  Module.robogripFirstFrame = function () {
    view.hidden = true;
  };
  show();
})();

// Sound: the browser lets an audio context play only after a user activation, which a
// touchstart is not; the contexts the program opens are resumed on the first touchend,
// pointerup or key, and suspended while the page is hidden.
(function () {
  const Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  const contexts = [];
  Module.robogripAudioContexts = contexts;
  function Tracked(options) {
    const context = new Base(options);
    contexts.push(context);
    return context;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;

  function resumeAll() {
    if (document.hidden) return;
    for (const context of contexts) if (context.state === "suspended") context.resume().catch(function () {});
  }
  for (const type of ["touchend", "pointerup", "keydown"]) window.addEventListener(type, resumeAll, true);
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) {
      for (const context of contexts) if (context.state === "running") context.suspend().catch(function () {});
    } else if (navigator.userActivation ? navigator.userActivation.hasBeenActive : true) {
      resumeAll();
    }
  });
})();

// Leaving the page: whatever the program saved last is copied into IndexedDB once more, in
// case the copy after its write had not finished.
window.addEventListener("pagehide", function () {
  if (typeof FS !== "undefined" && FS.syncfs) {
    FS.syncfs(false, function (error) {
      if (error) console.warn("storage: the browser did not keep the data: " + error);
    });
  }
});
