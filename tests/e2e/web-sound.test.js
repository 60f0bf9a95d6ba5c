// The web build in a phone-sized headless Chromium: sound, the debug log, the back gesture, and
// the language and motion the browser prefers.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const { tutorialDone, offered } = h;
const openAfterTutorial = (ctx, query) => h.openAfterTutorial(ctx, server.url, query);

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
