// Keeps this build of Tenfold for offline play. The build step writes the build's id and file
// list below, so a new build is a new worker: it caches the new files, takes over at once and
// drops the old build's cache.
//
// The page is asked of the network first and taken from the cache only when the network fails,
// so a visit after a new build plays the new build at once. The page asks for the script and the
// WebAssembly under its own build's id, so those come from the cache whenever it has them: a page
// never mixes two builds, online or off.
"use strict";
var VERSION = "@VERSION@";
var FILES = @FILES@;
var CACHE = "tenfold-" + VERSION;
// A network that neither answers nor fails (a weak signal) gives way to the cached page.
var PAGE_WAIT_MS = 4000;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past any HTTP cache: these must be this build's files.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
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

function cachedPage(request) {
  // The page with any query (a debug setting) is the same page.
  return caches.open(CACHE).then(function (cache) { return cache.match(request, { ignoreSearch: true }); });
}

function page(request) {
  return new Promise(function (resolve, reject) {
    var settled = false;
    function fallBack(response) {
      cachedPage(request).then(function (hit) {
        if (settled) return;
        if (hit) {
          settled = true;
          resolve(hit);
        } else if (response) {
          settled = true;
          resolve(response);
        }
      });
    }
    var timer = setTimeout(function () { fallBack(null); }, PAGE_WAIT_MS);
    fetch(request).then(function (response) {
      clearTimeout(timer);
      if (response.ok) {
        if (!settled) {
          settled = true;
          resolve(response);
        }
        return;
      }
      fallBack(response);
    }, function (error) {
      clearTimeout(timer);
      cachedPage(request).then(function (hit) {
        if (settled) return;
        settled = true;
        if (hit) resolve(hit);
        else reject(error);
      });
    });
  });
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) { return hit || fetch(request); });
  }));
});
