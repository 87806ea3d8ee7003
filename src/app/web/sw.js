// The page's service worker: keeps this build's files, so that a second visit plays offline.
// scripts/web-page-files.py writes the build's id and the file list in. A new build's
// worker fills a cache of its own and takes over once no page of the old build is open, so
// a page never mixes the files of two builds.
"use strict";

const CACHE = "robogrip-ROBOGRIP_BUILD_ID";
const FILES = "ROBOGRIP_CACHED_FILES";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  const old = (key) => key.startsWith("robogrip-") && key !== CACHE;
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter(old).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// This build's files from the cache (the address's options do not name another file), the
// rest from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
