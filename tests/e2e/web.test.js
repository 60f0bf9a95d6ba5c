// The web build in a phone-sized headless Chromium: loading within its budget, the goal panel,
// offline start, browsers that lack something, hiding the page and the debug keys.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");
const zlib = require("zlib");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const { offered } = h;
const openAfterTutorial = (ctx, query) => h.openAfterTutorial(ctx, server.url, query);

const KiB = 1024;
const BUDGET = 600 * KiB;

test("the page loads and draws with no console error; everything before the first frame fits the budget", async () => {
  const ctx = await h.phonePage(browser);
  const bodies = [];
  ctx.page.on("response", (r) => bodies.push(r.body().then((b) => ({ url: r.url(), b }), () => null)));
  await ctx.page.goto(server.url);
  await h.started(ctx.page, 30);
  const firstFrame = await ctx.page.evaluate(() => window.tenfold.firstFrameMs);
  const loaded = (await Promise.all(bodies)).filter(Boolean);
  const gz = loaded.map(({ url, b }) => ({ url, size: zlib.gzipSync(b, { level: 9 }).length }));
  const total = gz.reduce((a, f) => a + f.size, 0);
  console.log(`web build: ${(total / KiB).toFixed(1)} KiB gzip before the first frame (` +
    gz.map((f) => `${new URL(f.url).pathname} ${(f.size / KiB).toFixed(1)}`).join(", ") +
    `); first frame ${firstFrame.toFixed(0)} ms after navigation`);
  assert.ok(gz.some((f) => new URL(f.url).pathname.endsWith(".wasm")), "the WebAssembly was fetched");
  assert.ok(total <= BUDGET, `${total} bytes gzip is over the ${BUDGET}-byte budget`);
  const l = await h.layout(ctx.page);
  assert.equal(l.scale, 2, "a phone of pixel ratio three is drawn at two");
  assert.deepEqual([l.width, l.height], [390, 844]);
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

test("the goal panel gives way to a dealt piece", async () => {
  const ctx = await h.phonePage(browser);
  await openAfterTutorial(ctx);
  await h.until(ctx.page, (l) => l.goal_panel);
  const { l, s } = await h.until(ctx.page, (l) => !l.goal_panel && l.piece && l.piece.offered);
  assert.equal(s.scene, 2);
  assert.equal(s.outcome, "playing");
  assert.ok(l.piece.aimed >= 0, "the piece aims at a column");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

// The glyphs come in a file of their own after the first frame; no frame may show text without
// them, so the game waits under its first picture, the opening cover's wait with it.
// A page whose first `failures` fetches of the glyphs fail and whose next one waits for release().
async function glyphsFailing(failures) {
  // No worker: it would answer a later try from its cache, past the page's routes.
  const context = await browser.newContext({ ...h.phone, serviceWorkers: "block" });
  const ctx = { context, page: await context.newPage(), errors: [], asked: 0 };
  ctx.page.on("console", (m) => { if (m.type() === "error") ctx.errors.push(m.text()); });
  const held = new Promise((r) => { ctx.release = r; });
  await ctx.page.route(/tenfold-glyphs\.bin/, async (route) => {
    if (++ctx.asked <= failures) return route.fulfill({ status: 503, body: "" });
    await held;
    return route.continue();
  });
  await ctx.page.goto(server.url);
  return ctx;
}
const otherErrors = (ctx) => ctx.errors.filter((e) => !/glyphs could not be fetched|status of 503/.test(e));

test("the game waits under its first picture until the glyphs are in, and a failed fetch of them is tried again", async () => {
  const ctx = await glyphsFailing(1);
  await ctx.page.waitForFunction(() => window.tenfold.firstFrameMs !== null, null, { timeout: h.LONG });
  for (let i = 0; i < 400 && ctx.asked < 2; ++i) await h.ticks(ctx.page, 5);
  assert.equal(ctx.asked, 2, "the glyphs are asked for again");
  await h.ticks(ctx.page, 30);
  const waiting = await h.layout(ctx.page);
  assert.equal(waiting.glyphs, false);
  assert.equal(waiting.stepped, 0, "the game has not run");
  assert.equal(waiting.covered, true);
  const said = ctx.errors.filter((e) => /Tenfold: the glyphs could not be fetched \(Error: HTTP 503\); trying again/.test(e));
  assert.equal(said.length, 1, ctx.errors.join("\n"));
  ctx.release();
  const { l } = await h.until(ctx.page, (l2) => !l2.covered, "the scene uncovered");
  assert.equal(l.glyphs, true);
  assert.equal(ctx.asked, 2);
  assert.deepEqual(otherErrors(ctx), []);
  await ctx.context.close();
});

test("glyphs that keep failing to come tell the player to check the connection, and the game runs once they come", async () => {
  const ctx = await glyphsFailing(3);
  const notice = () => getComputedStyle(document.getElementById("notice")).display;
  await ctx.page.waitForFunction(() => /could not be loaded/.test(document.getElementById("message").textContent) &&
    getComputedStyle(document.getElementById("notice")).display !== "none", null, { timeout: h.LONG });
  assert.equal(ctx.asked, 3);
  assert.equal((await h.layout(ctx.page)).stepped, 0, "the game has not run");
  ctx.release();
  await h.until(ctx.page, (l2) => !l2.covered, "the scene uncovered");
  assert.equal(await ctx.page.evaluate(notice), "none", "the notice is gone");
  assert.deepEqual(otherErrors(ctx), []);
  await ctx.context.close();
});

test("a Russian reader gets the glyphs before the scene is uncovered", async () => {
  const context = await browser.newContext({ ...h.phone, locale: "ru-RU" });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(server.url);
  await h.started(page, 1);
  const first = await h.layout(page);
  assert.equal(first.glyphs, true, "the first stepped frame has them");
  const { l } = await h.until(page, (l2) => !l2.covered, "the scene uncovered");
  assert.equal(l.language, "ru");
  assert.deepEqual(errors, []);
  await context.close();
});

test("an offline reload after the first load still starts the game", async () => {
  const own = await h.serve(); // stopped mid-test: the network is gone for good
  const ctx = await h.phonePage(browser);
  await ctx.page.goto(own.url);
  await h.started(ctx.page);
  await ctx.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  await own.stop();
  await ctx.context.setOffline(true);
  await ctx.page.reload();
  await h.started(ctx.page, 10);
  // The game scene, however many frames the scene change takes on this machine.
  const { s } = await h.until(ctx.page, (l2, s2) => s2.scene === 2 && s2.board.length > 0, "the game scene, offline");
  assert.equal(s.scene, 2, "the game scene runs");
  assert.ok(s.board.length > 0);
  assert.deepEqual(ctx.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
  await ctx.context.close();
});

// What the page does with a browser that lacks something, or a storage that misbehaves. Each
// case is set up by a script that runs before the page's own.
const storageCases = [
  {
    name: "local storage that refuses every access (private mode)",
    before: () => {
      const refuse = () => { throw new DOMException("denied", "SecurityError"); };
      Storage.prototype.getItem = refuse;
      Storage.prototype.setItem = refuse;
    },
    warnings: 1, errors: 0, scene: 2,
  },
  {
    name: "local storage that is full: the stored progress is read and never overwritten",
    save: { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(3), DataLevelShowNo: h.int(3), DataTotalCoins: h.int(250) },
    before: () => {
      Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
    },
    warnings: 1, errors: 0, scene: 1, coins: 250, kept: true,
  },
  {
    name: "a stored value of the wrong type",
    save: { DataOnboardingStatus: h.bool(true), DataLevelNo: h.bool(true), DataTotalCoins: h.int(40) },
    warnings: 0, errors: 1, errorText: /DataLevelNo/, scene: 2, coins: 40,
  },
  {
    name: "a stored document that is not JSON",
    raw: "{ not json",
    warnings: 0, errors: 1, errorText: /tenfold\.save\.broken/, scene: 2, coins: 0,
  },
];

for (const c of storageCases) {
  test(`the game plays on with ${c.name}`, async () => {
    const ctx = await h.phonePage(browser);
    const warnings = [];
    ctx.page.on("console", (m) => { if (m.type() === "warning" && /Tenfold/.test(m.text())) warnings.push(m.text()); });
    if (c.save) await h.seedSave(ctx.page, server.url, c.save);
    if (c.raw) {
      await ctx.page.goto(server.url + "favicon.ico");
      await ctx.page.evaluate((raw) => localStorage.setItem("tenfold.save", raw), c.raw);
    }
    const stored = await ctx.page.evaluate(() => localStorage.getItem("tenfold.save")).catch(() => null);
    ctx.errors.length = 0;
    if (c.before) await ctx.page.addInitScript(c.before);
    await ctx.page.goto(server.url);
    await h.started(ctx.page, 20);
    const { s } = await h.until(ctx.page, (l2, s2) => s2.scene === c.scene);
    if (c.coins !== undefined) assert.equal(s.coins_total, c.coins);
    assert.equal(warnings.length, c.warnings, warnings.join("\n"));
    assert.equal(ctx.errors.length, c.errors, ctx.errors.join("\n"));
    if (c.errorText) assert.match(ctx.errors[0], c.errorText);
    if (c.kept) {
      const now = await ctx.page.evaluate(() => localStorage.getItem("tenfold.save"));
      assert.equal(now, stored, "what was stored before is still there");
    }
    await ctx.context.close();
  });
}

const missingCases = [
  { name: "WebGL", before: () => { HTMLCanvasElement.prototype.getContext = () => null; }, text: /needs WebGL/ },
  { name: "WebAssembly", before: () => { delete window.WebAssembly; }, text: /needs a browser with WebAssembly/ },
  { name: "WebGL", locale: "de-DE", before: () => { HTMLCanvasElement.prototype.getContext = () => null; },
    text: /braucht WebGL/ },
  { name: "WebAssembly", locale: "ru-RU", before: () => { delete window.WebAssembly; }, text: /поддержкой WebAssembly/ },
];

for (const c of missingCases) {
  test(`a ${c.locale || "en-US"} browser without ${c.name} gets a clear message in its language`, async () => {
    const context = await browser.newContext({ ...h.phone, ...(c.locale ? { locale: c.locale } : {}) });
    const ctx = { context, page: await context.newPage() };
    await ctx.page.addInitScript(c.before);
    await ctx.page.goto(server.url);
    await ctx.page.waitForSelector("#notice.failed", { timeout: h.LONG });
    assert.match(await ctx.page.textContent("#message"), c.text);
    assert.equal(await ctx.page.evaluate(() => window.tenfold.firstFrameMs), null);
    await ctx.context.close();
  });
}

test("hiding the page pauses the game, showing it resumes, and a lost WebGL context is rebuilt", async () => {
  const ctx = await h.phonePage(browser);
  await openAfterTutorial(ctx);
  const setHidden = (hidden) => ctx.page.evaluate((hide) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hide });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hide ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const paused = await h.layout(ctx.page);
  assert.equal(paused.paused, true);
  await h.ticks(ctx.page, 20);
  const still = await h.layout(ctx.page);
  assert.equal(still.frames, paused.frames, "no game frame runs while hidden");
  await setHidden(false);
  await h.frames(ctx.page, 5);
  assert.equal((await h.layout(ctx.page)).paused, false);

  await ctx.page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await h.until(ctx.page, (l) => l.context_lost);
  await ctx.page.evaluate(() => window.loseContext.restoreContext());
  const back = await h.until(ctx.page, (l) => !l.context_lost);
  await ctx.page.waitForFunction((d) => window.tenfold.layout().drawn >= d + 5, back.l.drawn, { timeout: h.LONG });
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

for (const c of [{ query: "", opens: false }, { query: "?debug", opens: true }]) {
  test(`the debug key C ${c.opens ? "opens the win panel with" : "does nothing without"} a debug setting in the address`, async () => {
    const ctx = await h.phonePage(browser);
    await openAfterTutorial(ctx, c.query);
    await h.until(ctx.page, offered, "a dealt piece");
    await ctx.page.keyboard.press("c");
    if (c.opens) {
      await h.until(ctx.page, (l) => l.buttons.next, "the win panel's Next button", 2000);
    } else {
      // Three seconds of game time: the panel would be up and opaque by then.
      const t0 = (await h.state(ctx.page)).sim_seconds;
      await h.until(ctx.page, (l2, s2) => l2.buttons.next || s2.sim_seconds >= t0 + 3);
      assert.equal((await h.layout(ctx.page)).buttons.next, undefined);
    }
    await ctx.context.close();
  });
}
