// Keeps this build of Tenfold for offline play. The build step writes the build's own version
// and file list below, so a new build is a new worker: it caches the new files, takes over and
// drops the old build's cache, and the next visit plays the new build.
"use strict";
var VERSION = "@VERSION@";
var FILES = @FILES@;
var CACHE = "tenfold-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf("tenfold-") === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The build's files come from the cache; the page itself with any query (a debug setting) too.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: request.mode === "navigate" }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
