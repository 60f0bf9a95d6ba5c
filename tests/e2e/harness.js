// What the browser tests share: the web build served on a free port, Debian's Chromium through
// Playwright's core package, a phone-sized touch page, fingers, and waits on the game's frames.
"use strict";
const { spawn } = require("child_process");
const path = require("path");
const readline = require("readline");
const { chromium } = require("playwright-core");

const root = path.join(__dirname, "..", "..");
const site = process.env.TENFOLD_SITE || path.join(root, "build-web", "site");

// A phone: 390 x 844 page pixels at three device pixels each, touch only.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Generous bounds on waits: they end on the game's own signals, these only stop a hang.
const LONG = 10 * 60 * 1000;

// Starts tools/serve-web; resolves once it has printed its address (its first line).
function serve(dir = site) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(root, "tools", "serve-web"), dir, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const lines = readline.createInterface({ input: child.stdout });
    lines.once("line", (url) => resolve({
      url,
      child,
      stop: () => new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once("exit", () => done());
        child.kill("SIGTERM");
      }),
    }));
    child.once("exit", (code) => reject(new Error(`serve-web exited with ${code}`)));
  });
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Sound waits for the player's gesture, as on a phone (headless Chromium would let it start
    // unasked).
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox",
      "--autoplay-policy=document-user-activation-required"],
  });
}

// One server and one browser for a test file: started before its first test, stopped after its
// last; `use` hands them to the file.
function suite(before, after, use) {
  let server, browser;
  before(async () => {
    server = await serve();
    browser = await launch();
    use(server, browser);
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) await server.stop();
  });
}

// A page on a fresh phone profile, with the console's errors gathered.
async function phonePage(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  return { context, page, errors, cdp };
}

// Puts a save document in the origin's local storage before the game is opened.
async function seedSave(page, url, entries) {
  await page.goto(url + "icons/icon-192.png");
  await page.evaluate((doc) => localStorage.setItem("tenfold.save", JSON.stringify(doc)), { version: 1, entries });
}

const int = (value) => ({ type: "int", value });
const bool = (value) => ({ type: "bool", value });

async function layout(page) { return page.evaluate(() => window.tenfold.layout()); }
async function state(page) { return page.evaluate(() => window.tenfold.state()); }

// Resolves once the game has drawn its first frame and `frames` more.
async function started(page, frames = 3) {
  await page.waitForFunction((n) => window.tenfold.firstFrameMs !== null && window.tenfold.layout() &&
    window.tenfold.layout().frames >= n, frames, { timeout: LONG });
}

async function frames(page, n) {
  const from = (await layout(page)).frames;
  await page.waitForFunction((f) => window.tenfold.layout().frames >= f, from + n, { timeout: LONG, polling: "raf" });
}

// The browser's own animation frames, whether or not the game runs in them.
async function ticks(page, n) {
  await page.evaluate((count) => new Promise((done) => {
    const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
    next(count);
  }), n);
}

// Reads the page through the DevTools protocol, which, unlike page.evaluate, does not count as
// the player's gesture: for what must happen before the first touch.
async function quiet(cdp, expression) {
  const r = await cdp.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}

// Waits, without a gesture, until the page expression `cond` (a function's source) returns
// something truthy, tested every animation frame; gives up after `limit` frames.
async function quietUntil(cdp, cond, what, limit = 20000) {
  const v = await quiet(cdp, `new Promise((done) => {
    let n = 0;
    const test = () => {
      let v = null;
      try { v = (${cond})(); } catch (e) {}
      if (v || ++n > ${limit}) done(v || null); else requestAnimationFrame(test);
    };
    test();
  })`);
  if (!v) throw new Error(`${what} did not come within ${limit} frames`);
  return v;
}

// Polls fn in the page (an async function too, which waitForFunction would take as met at once)
// every few animation frames until it returns something truthy; gives up after `limit` tries.
async function pageUntil(page, fn, arg, what, limit = 2000) {
  for (let i = 0; i < limit; ++i) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    await ticks(page, 3);
  }
  throw new Error(`${what} did not come`);
}

// Waits until fn(layout, state) holds, tested every few frames; gives up, naming `what`, after
// `limit` game frames (a count of frames, not a time: a slow machine only takes longer).
async function until(page, fn, what = "the awaited state", limit = 20000) {
  const from = (await layout(page)).frames;
  for (;;) {
    const l = await layout(page);
    const s = await state(page);
    if (fn(l, s)) return { l, s };
    if (l.frames - from > limit) {
      delete s.log;
      throw new Error(`${what} did not come within ${limit} frames: ${JSON.stringify(l)} ${JSON.stringify(s)}`);
    }
    await frames(page, 2);
  }
}

// Raw touch points through the DevTools protocol: each call lists every finger down, and the
// browser makes start, move and end events for the fingers that changed; touchEnd lifts all.
async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 1, radiusY: 1, force: 1 })),
  });
}

// Drags the piece in hand with finger 0 until its centre aims at `column`, then, unless told
// to hold, lets go. Returns the finger's last place.
async function aimAndRelease(ctx, column, { hold = false } = {}) {
  const { page, cdp } = ctx;
  const l = await layout(page);
  const finger = { x: l.width / 2, y: l.height * 0.78, id: 0 };
  await touch(cdp, "touchStart", [finger]);
  await frames(page, 2);
  let last = null, still = 0;
  for (let step = 0; ; ++step) {
    const now = await layout(page);
    if (!now.piece || !now.piece.held) break;
    if (now.piece.aimed === column) break;
    still = now.piece.aimed === last ? still + 1 : 0;
    last = now.piece.aimed;
    if (still > 80) throw new Error(`the piece does not reach column ${column}: ${JSON.stringify(now.piece)}`);
    const dir = now.piece.aimed < 0 ? (column < now.columns.length / 2 ? -1 : 1) : Math.sign(column - now.piece.aimed);
    // Long strides while far, short ones near the column so the aim does not overshoot.
    const far = now.piece.aimed >= 0 && Math.abs(column - now.piece.aimed) >= 2;
    finger.x += (far ? 6 : 2) * dir;
    await touch(cdp, "touchMove", [finger]);
    await frames(page, 4);
  }
  if (!hold) {
    await touch(cdp, "touchEnd", []);
    await frames(page, 2);
  }
  return finger;
}

// The first level with the tutorial behind the player.
const tutorialDone = { DataOnboardingStatus: bool(true), DataLevelNo: int(1), DataLevelShowNo: int(1) };

// Opens the game at `url` on that first level and waits for it to start.
async function openAfterTutorial(ctx, url, query = "") {
  await seedSave(ctx.page, url, tutorialDone);
  await ctx.page.goto(url + query);
  await started(ctx.page);
}

// A piece is dealt and waits to be picked up.
const offered = (l) => l.piece && l.piece.offered && !l.goal_panel;

module.exports = { phone, serve, launch, suite, phonePage, seedSave, int, bool, tutorialDone, openAfterTutorial, offered, layout, state, started, frames, ticks, until, pageUntil, quiet, quietUntil, touch,
  aimAndRelease, LONG, site };
