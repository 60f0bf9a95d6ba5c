// The web build in a phone-sized headless Chromium, played by touch.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const zlib = require("zlib");
const h = require("./harness");

const KiB = 1024;
const BUDGET = 600 * KiB;

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

// The first level with the tutorial behind the player.
const tutorialDone = { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(1), DataLevelShowNo: h.int(1) };

async function openAfterTutorial(ctx, query = "") {
  await h.seedSave(ctx.page, server.url, tutorialDone);
  await ctx.page.goto(server.url + query);
  await h.started(ctx.page);
}

const offered = (l) => l.piece && l.piece.offered && !l.goal_panel;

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
  assert.equal(l.scale, 3, "drawn at the device pixel ratio");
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

// The stacks in a column, as "row:colour:count" words.
const column = (s, x) => s.board.filter((c) => c.x === x).map((c) => `${c.y}:${c.color}:${c.count}`).sort();

test("a touch drag fires the piece into the aimed column and its stack lands there", async () => {
  const ctx = await h.phonePage(browser);
  await openAfterTutorial(ctx, "?debug&seed=11");
  const { l, s } = await h.until(ctx.page, offered);
  // The reachable column farthest from where the piece stands, so the drag has to carry it there.
  const far = (a, b) => Math.abs(b - l.piece.aimed) - Math.abs(a - l.piece.aimed);
  const target = [...l.piece.reachable].sort(far)[0];
  assert.notEqual(target, l.piece.aimed);
  await h.aimAndRelease(ctx, target);
  const after = await h.until(ctx.page, (l2, s2) => s2.pieces_remaining < s.pieces_remaining && offered(l2));
  assert.equal(after.s.pieces_remaining, s.pieces_remaining - 1, "one piece was used");
  const coins = (st, x) => st.board.filter((c) => c.x === x).reduce((n, c) => n + c.count, 0);
  assert.ok(coins(after.s, target) > coins(s, target), "the aimed column gained coins");
  assert.deepEqual(after.s.waiting, []);
  await ctx.context.close();
});

test("a phone turned to landscape gives the game the whole screen and a touch drag still fires", async () => {
  const context = await browser.newContext({ ...h.phone, viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const ctx = { context, page, errors, cdp: await context.newCDPSession(page) };
  await openAfterTutorial(ctx, "?debug&seed=11");
  const { l, s } = await h.until(ctx.page, offered);
  assert.deepEqual([l.width, l.height], [844, 390], "the canvas fills the landscape screen");
  // The HUD stands at the sides: the settings in the top left corner, clear of the board's middle.
  assert.ok(l.buttons.settings.x < 844 * 0.15, `the settings at ${l.buttons.settings.x}`);
  const target = l.piece.reachable.find((x) => x !== l.piece.aimed);
  await h.aimAndRelease(ctx, target);
  const after = await h.until(ctx.page, (l2, s2) => s2.pieces_remaining < s.pieces_remaining && offered(l2));
  assert.equal(after.s.pieces_remaining, s.pieces_remaining - 1, "one piece was used");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

test("a second finger during a drag changes nothing", async () => {
  const ctx = await h.phonePage(browser);
  await openAfterTutorial(ctx, "?debug&seed=12");
  const { l, s } = await h.until(ctx.page, offered);
  const target = l.piece.reachable.find((x) => x !== l.piece.aimed);
  const finger = await h.aimAndRelease(ctx, target, { hold: true });
  const held = await h.layout(ctx.page);
  assert.equal(held.piece.held, true);
  assert.equal(held.piece.aimed, target);
  // A second finger lands, sweeps across the board and lifts; the first stays put.
  const second = { x: 40, y: l.height * 0.85, id: 1 };
  await h.touch(ctx.cdp, "touchStart", [finger, second]);
  await h.frames(ctx.page, 2);
  for (let i = 0; i < 10; ++i) {
    second.x += 30;
    await h.touch(ctx.cdp, "touchMove", [finger, second]);
    await h.frames(ctx.page, 2);
  }
  await h.touch(ctx.cdp, "touchMove", [finger]); // the second finger lifts, the first stays down
  await h.frames(ctx.page, 10);
  const during = await h.layout(ctx.page);
  const board = await h.state(ctx.page);
  assert.equal(during.piece.held, true, "the piece is still in the first finger");
  assert.equal(during.piece.shot, false, "nothing was fired");
  assert.equal(during.piece.aimed, target, "the aim did not move");
  assert.deepEqual(board.board, s.board);
  assert.equal(board.pieces_remaining, s.pieces_remaining);
  // The first finger still owns the drag: lifting it fires the piece where it aims.
  await h.touch(ctx.cdp, "touchEnd", []);
  const after = await h.until(ctx.page, (l2, s2) => s2.pieces_remaining === s.pieces_remaining - 1 &&
    column(s2, target).length > column(s, target).length);
  assert.ok(after);
  await ctx.context.close();
});

test("a whole level is won by touch, and a reload keeps the level, coins and tutorial flag", async () => {
  const ctx = await h.phonePage(browser);
  // A fixed seed makes the deals repeatable; the columns are chosen as the greedy player would.
  await openAfterTutorial(ctx, "?debug&seed=3");
  let moves = 0;
  for (;;) {
    const { l, s } = await h.until(ctx.page, (l2, s2) => offered(l2) || s2.outcome !== "playing");
    if (s.outcome !== "playing") break;
    assert.ok(moves++ < 60, "the level is decided within its pieces");
    await h.aimAndRelease(ctx, l.piece.greedy);
    await h.until(ctx.page, (l2) => !l2.piece || l2.piece.shot || !l2.piece.held);
  }
  const won = await h.state(ctx.page);
  assert.equal(won.outcome, "won", `the level ended ${won.outcome} after ${moves} moves`);
  assert.ok(won.targets.every((t) => t.remaining === 0));
  // Next, by touch, on the win panel: the map opens.
  const { l } = await h.until(ctx.page, (l2) => l2.buttons.next);
  await ctx.page.touchscreen.tap(l.buttons.next.x, l.buttons.next.y);
  const map = await h.until(ctx.page, (l2, s2) => s2.scene === 1 && s2.saved.DataLevelNo && s2.saved.DataLevelNo.value === 2);
  const saved = map.s.saved;
  assert.ok(saved.DataTotalCoins.value > 0, "the win paid coins");

  await ctx.page.reload();
  await h.started(ctx.page);
  const back = await h.until(ctx.page, (l2, s2) => s2.scene === 1);
  for (const key of ["DataLevelNo", "DataTotalCoins", "DataOnboardingStatus"])
    assert.deepEqual(back.s.saved[key], saved[key], key);
  assert.equal(back.s.coins_total, saved.DataTotalCoins.value);
  await ctx.context.close();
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
  const s = await h.state(ctx.page);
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
  ctx.page.on("request", (r) => { const m = /\/(tenfold\.(?:js|wasm))\?v=(\w+)/.exec(r.url()); if (m) fetched.push(`${m[1]}@${m[2]}`); });
  try {
    await ctx.page.goto(own.url);
    await h.started(ctx.page);
    const first = await controlled();
    assert.equal(first.length, 1);
    const build = first[0].replace("tenfold-", "");
    assert.deepEqual(fetched.sort(), [`tenfold.js@${build}`, `tenfold.wasm@${build}`], "the page asks for its own build's files");
    // The next build: another page and another build id, in the page and in the worker.
    const rewrite = (file, edit) => fs.writeFileSync(path.join(dir, file), edit(fs.readFileSync(path.join(dir, file), "utf8")));
    rewrite("index.html", (t) => t.replace("<title>Tenfold</title>", "<title>Tenfold next</title>").split(build).join("next"));
    rewrite("sw.js", (t) => t.split(build).join("next"));
    // The next visit shows the new build, while the new worker takes over behind it.
    fetched.length = 0;
    await ctx.page.reload();
    await h.started(ctx.page);
    assert.equal(await ctx.page.title(), "Tenfold next");
    assert.deepEqual(fetched.sort(), ["tenfold.js@next", "tenfold.wasm@next"]);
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
    assert.equal((await h.state(ctx.page)).scene, 2);
    assert.deepEqual(ctx.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
  } finally {
    await ctx.context.close();
    if (own) await own.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Hides or shows the page as a phone does when the player switches away.
const setHidden = (page, hidden) => page.evaluate((hide) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hide });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hide ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

const heard = (s) => s.sounds.map((x) => x.sound);

test("sound starts on the first touch, the game's sounds play, and hiding the page holds them", async () => {
  const ctx = await h.phonePage(browser);
  // Up to the touch the page is set up and read without a gesture of any kind.
  await ctx.page.goto(server.url + "favicon.ico");
  await h.quiet(ctx.cdp, `localStorage.setItem("tenfold.save", ${JSON.stringify(JSON.stringify({ version: 1, entries: tutorialDone }))})`);
  await ctx.page.goto(server.url + "?debug&seed=21");
  const l = await h.quietUntil(ctx.cdp, `() => { const l = window.tenfold.layout(); return l && l.piece && l.piece.offered && !l.goal_panel && l; }`, "a dealt piece");
  assert.equal(await h.quiet(ctx.cdp, "navigator.userActivation.hasBeenActive"), false);
  assert.deepEqual(l.audio, { device: true, running: false, paused: true }, "no sound before the player touches");
  assert.deepEqual(await h.quiet(ctx.cdp, "window.tenfold.state().sounds"), []);
  // A tap on the sky, where it does nothing else, lets the browser's audio start.
  await ctx.page.touchscreen.tap(l.width / 2, l.height * 0.12);
  const on = await h.until(ctx.page, (l2) => l2.audio.running && !l2.audio.paused, "running audio");
  // Then a piece is picked up, shot and lands, and each is heard.
  await h.aimAndRelease(ctx, on.l.piece.greedy);
  const played = await h.until(ctx.page, (l2, s2) => heard(s2).includes("land"), "the landing sound");
  assert.deepEqual(heard(played.s).slice(0, 2), ["pick", "shoot"]);
  assert.ok(played.l.frames > on.l.frames, "the frame loop runs with sound");

  await setHidden(ctx.page, true);
  const hidden = await h.layout(ctx.page);
  assert.equal(hidden.audio.paused, true, "a hidden page holds every voice");
  await h.ticks(ctx.page, 10);
  await h.pageUntil(ctx.page, () => !window.tenfold.layout().audio.running, null, "the browser's audio held");
  await setHidden(ctx.page, false);
  await h.until(ctx.page, (l2) => l2.audio.running && !l2.audio.paused, "the sound back with the page");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

test("a browser without audio plays on silently with one info line", async () => {
  const ctx = await h.phonePage(browser);
  const lines = [];
  ctx.page.on("console", (m) => { if (/Sound/.test(m.text())) lines.push(`${m.type()}: ${m.text()}`); });
  await ctx.page.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await openAfterTutorial(ctx);
  const { l, s } = await h.until(ctx.page, offered);
  assert.deepEqual(l.audio, { device: false, running: false, paused: true });
  await ctx.page.touchscreen.tap(l.width / 2, l.height * 0.12);
  await h.aimAndRelease(ctx, l.piece.greedy);
  await h.until(ctx.page, (l2, s2) => s2.pieces_remaining < s.pieces_remaining && offered(l2), "the next piece");
  assert.deepEqual(lines, ["log: Sound: no audio device; playing on silently"]);
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

test("the debug log goes on reaching the console once the log has dropped its first lines", async () => {
  const ctx = await h.phonePage(browser);
  const lines = [];
  ctx.page.on("console", (m) => { if (m.type() === "log" || m.type() === "error") lines.push(m.text()); });
  // A log that keeps one line: every line after the first is written to a full log.
  await openAfterTutorial(ctx, "?debug&seed=22&logkeep=1");
  const { l } = await h.until(ctx.page, offered);
  const before = lines.length;
  await h.aimAndRelease(ctx, l.piece.greedy); // picked up and shot: a light haptic each
  await h.until(ctx.page, (l2) => !l2.piece || l2.piece.shot || !l2.piece.held);
  await h.frames(ctx.page, 5);
  const haptics = lines.slice(before).filter((t) => /^TrueHaptic /.test(t));
  assert.ok(haptics.length >= 2, `both haptics echoed after the log was full: ${JSON.stringify(lines)}`);
  await ctx.context.close();
});

test("the back gesture closes the settings, then leaves the level for the map, and never the page", async () => {
  const ctx = await h.phonePage(browser);
  await openAfterTutorial(ctx);
  const { l } = await h.until(ctx.page, offered);
  await ctx.page.evaluate(() => { window.samePage = true; });
  const url = ctx.page.url();
  await ctx.page.touchscreen.tap(l.buttons.settings.x, l.buttons.settings.y);
  await h.until(ctx.page, (l2) => l2.buttons.haptic, "the open settings");
  await ctx.page.goBack();
  const closed = await h.until(ctx.page, (l2) => !l2.buttons.haptic, "the settings closed");
  assert.equal(closed.s.scene, 2, "still in the level");
  await ctx.page.goBack();
  await h.until(ctx.page, (l2, s2) => s2.scene === 1, "the map");
  // Back on the map stays on the page too.
  await ctx.page.goBack();
  await h.frames(ctx.page, 10);
  assert.equal(ctx.page.url(), url);
  assert.equal(await ctx.page.evaluate(() => window.samePage), true, "the page was never left");
  assert.equal((await h.state(ctx.page)).scene, 1);
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

// Frames counted as the browser's animation frames, whatever time they take.
async function drawnOver(page, work) {
  const a = await h.layout(page);
  await work();
  const b = await h.layout(page);
  return { stepped: b.stepped - a.stepped, drawn: b.drawn - a.drawn, seconds: b.clock - a.clock };
}

test("a still map is drawn now and then while the game steps every frame; a drag is drawn every frame", async () => {
  const ctx = await h.phonePage(browser);
  await h.seedSave(ctx.page, server.url, { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(3), DataLevelShowNo: h.int(3) });
  await ctx.page.goto(server.url);
  await h.started(ctx.page);
  const map = await h.until(ctx.page, (l2, s2) => s2.scene === 1 && l2.buttons.play, "the map");
  await h.ticks(ctx.page, 60); // the map's opening moves end
  const still = await drawnOver(ctx.page, () => h.ticks(ctx.page, 240));
  assert.ok(still.stepped >= 200, `the game steps in every animation frame (${still.stepped} of 240)`);
  // A still screen is drawn only by the safety redraw, twice a second of game time, whatever the
  // browser's frame rate on a busy machine.
  assert.ok(still.drawn <= 2 * still.seconds + 3, `a still map draws almost nothing: ${JSON.stringify(still)}`);
  assert.ok(still.drawn <= still.stepped / 2, `most frames of a still map are not drawn: ${JSON.stringify(still)}`);

  // Into the level, and a drag of the piece.
  await ctx.page.touchscreen.tap(map.l.buttons.play.x, map.l.buttons.play.y);
  const { l } = await h.until(ctx.page, (l2, s2) => s2.scene === 2 && offered(l2), "a dealt piece");
  const finger = { x: l.width / 2, y: l.height * 0.78, id: 0 };
  await h.touch(ctx.cdp, "touchStart", [finger]);
  await h.frames(ctx.page, 2);
  const drag = await drawnOver(ctx.page, async () => {
    for (let i = 0; i < 30; ++i) {
      finger.x += i < 15 ? -3 : 3;
      await h.touch(ctx.cdp, "touchMove", [finger]);
      await h.ticks(ctx.page, 2);
    }
  });
  await h.touch(ctx.cdp, "touchEnd", []);
  console.log(`web redraw: a still map drew ${still.drawn} of ${still.stepped} frames; a drag drew ${drag.drawn} of ${drag.stepped}`);
  assert.ok(drag.stepped >= 30, JSON.stringify(drag));
  assert.equal(drag.drawn, drag.stepped, "every frame of the drag is drawn");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});

// The game speaks the browser's language and calms down when the browser asks for less motion,
// until the player chooses otherwise in the settings.
for (const c of [
  { locale: "de-DE", motion: "reduce", saved: {}, language: "de", calm: true },
  { locale: "pt-BR", motion: "no-preference", saved: {}, language: "pt", calm: false },
  { locale: "ja-JP", motion: "no-preference", saved: {}, language: "en", calm: false },
  { locale: "de-DE", motion: "reduce", saved: { Language: { type: "record", value: "fr" }, ReduceMotion: h.bool(false) },
    language: "fr", calm: false },
]) {
  const chosen = Object.keys(c.saved).length ? " after the player chose French with full motion" : "";
  test(`a ${c.locale} browser that prefers ${c.motion} motion gets ${c.language}${chosen}`, async () => {
    const context = await browser.newContext({ ...h.phone, locale: c.locale, reducedMotion: c.motion });
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await h.seedSave(page, server.url, { ...tutorialDone, ...c.saved });
    await page.goto(server.url);
    await h.started(page);
    const l = await h.layout(page);
    assert.equal(l.language, c.language);
    assert.equal(l.reduce_motion, c.calm);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
