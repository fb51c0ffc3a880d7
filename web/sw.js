// Keeps the game's files so a page loaded once plays offline. A new build has
// a new version: its files are fetched whole, then the old ones dropped.
"use strict";
const CACHE = "brickfield-@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(
    caches.keys()
      .then(keys => Promise.all(keys.filter(k => k.startsWith("brickfield-") && k !== CACHE).map(k => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  // The cache first (offline, and the same files as the page); the network for anything else.
  event.respondWith(
    caches.open(CACHE).then(cache =>
      cache.match(request, { ignoreSearch: true }).then(hit => hit || fetch(request))));
});
