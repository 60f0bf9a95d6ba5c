// The web build's update path: a new build replaces the cached one. Its own file, with its own
// server and browser, because headless Chromium waits about a minute before it fetches a changed
// worker script: the other browser tests run beside it rather than after it.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

test("a new build replaces the cached one on the next visit, and plays offline after", async () => {
  const fs = require("fs");
  const os = require("os");
  const path = require("path");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tenfold-site-"));
  fs.cpSync(h.site, dir, { recursive: true });
  let own = await h.serve(dir);
  const ctx = await h.phonePage(browser);
  const controlled = () => ctx.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
    return caches.keys();
  });
  // What the page fetched under the build's id, by file.
  const fetched = [];
  ctx.page.on("request", (r) => { const m = /\/(tenfold(?:\.js|\.wasm|-glyphs\.bin))\?v=(\w+)/.exec(r.url()); if (m) fetched.push(`${m[1]}@${m[2]}`); });
  try {
    await ctx.page.goto(own.url);
    await h.started(ctx.page);
    const first = await controlled();
    assert.equal(first.length, 1);
    const build = first[0].replace("tenfold-", "");
    assert.deepEqual(fetched.sort(), [`tenfold-glyphs.bin@${build}`, `tenfold.js@${build}`, `tenfold.wasm@${build}`], "the page asks for its own build's files");
    // The next build: another page and another build id, in the page and in the worker.
    const rewrite = (file, edit) => fs.writeFileSync(path.join(dir, file), edit(fs.readFileSync(path.join(dir, file), "utf8")));
    rewrite("index.html", (t) => t.replace("<title>Tenfold</title>", "<title>Tenfold next</title>").split(build).join("next"));
    rewrite("sw.js", (t) => t.split(build).join("next"));
    // The next visit shows the new build, while the new worker takes over behind it.
    fetched.length = 0;
    await ctx.page.reload();
    await h.started(ctx.page);
    assert.equal(await ctx.page.title(), "Tenfold next");
    assert.deepEqual(fetched.sort(), ["tenfold-glyphs.bin@next", "tenfold.js@next", "tenfold.wasm@next"]);
    // Headless Chromium takes about a minute to look at the new worker, however it is asked.
    await h.pageUntil(ctx.page, async () => (await caches.keys()).join() === "tenfold-next", null,
      "the new build's cache alone", 50000);
    await ctx.page.reload();
    await h.started(ctx.page);
    assert.equal(await ctx.page.title(), "Tenfold next");
    assert.deepEqual(await controlled(), ["tenfold-next"]);
    // Without the network the new build plays from its cache.
    await own.stop();
    own = null;
    await ctx.context.setOffline(true);
    await ctx.page.reload();
    await h.started(ctx.page, 10);
    assert.equal(await ctx.page.title(), "Tenfold next");
    // Into the level, however many frames the scene change takes on this machine.
    await h.until(ctx.page, (l, s) => s.scene === 2, "the game scene, offline");
    assert.deepEqual(ctx.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
  } finally {
    await ctx.context.close();
    if (own) await own.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
