// Keeps the game's files so a page loaded once plays offline. A new build has
// a new version: its files are fetched whole, then the old ones dropped.
"use strict";
const CACHE = "brickfield-@VERSION@";
const FILES = @FILES@;
// Fetched only by the players who need them, and kept once they have been.
const LATER = @LATER@;

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(
    caches.keys()
      .then(keys => Promise.all(keys.filter(k => k.startsWith("brickfield-") && k !== CACHE).map(k => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page asks for a copy of a late file it fetched before this worker took over.
self.addEventListener("message", event => {
  const file = "./" + String(event.data && event.data.keep || "");
  if (!LATER.includes(file)) return;
  event.waitUntil(caches.open(CACHE).then(cache => cache.match(file).then(hit => hit || cache.add(file))));
});

self.addEventListener("fetch", event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  const kept = LATER.includes("." + url.pathname.slice(url.pathname.lastIndexOf("/")));
  // The cache first (offline, and the same files as the page); the network for anything else.
  event.respondWith(
    caches.open(CACHE).then(cache =>
      cache.match(request, { ignoreSearch: true }).then(hit => {
        if (hit) return hit;
        return fetch(request).then(response => {
          if (kept && response.ok) cache.put(request, response.clone());
          return response;
        });
      })));
});
