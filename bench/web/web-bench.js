// The web benchmark: the web build in headless Chromium on a phone-sized page.
//  - cold start: navigation to the first drawn frame on a fresh profile, the game's page and the
//    floor page (bench/web/WebFloor.cpp) loaded in turn, and the payload fetched by then;
//  - frame work: the time inside the game's frame callback (step and draw) while played pieces
//    fly, land and merge, with the CPU throttled 1x, 4x and 6x through the DevTools protocol.
// A benchmark, not a test: it prints figures and fails only when a page does not run.
//   node bench/web/web-bench.js [--runs N] [--skip N] [--moves N] [--rates 1,4,6] [--floor DIR]
//                               [--site DIR[=LABEL[=QUERY]]]...
// With no --site it measures build-web/site; several are measured side by side, in turn. A
// site's QUERY (such as "pixelratio=3&antialias=1") is added to the address of its played level.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../../tests/e2e/harness");

const root = path.join(__dirname, "..", "..");
const KiB = 1024;

function options() {
  const o = { runs: 5, skip: 3, moves: 2, sites: [], floor: path.join(root, "build-web", "floor"), rates: [1, 4, 6] };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === "--runs") o.runs = Number(a[++i]);
    else if (a[i] === "--moves") o.moves = Number(a[++i]);
    else if (a[i] === "--skip") o.skip = Number(a[++i]);
    else if (a[i] === "--floor") o.floor = a[++i];
    else if (a[i] === "--rates") o.rates = a[++i].split(",").map(Number);
    else if (a[i] === "--site") {
      const [dir, label, ...rest] = a[++i].split("=");
      const query = rest.join("=");
      o.sites.push({ dir, label: label || path.basename(dir), query: query ? "&" + query : "" });
    } else throw new Error(`web-bench: unknown argument ${a[i]}`);
  }
  if (o.sites.length === 0) o.sites.push({ dir: h.site, label: "game", query: "" });
  return o;
}

// The floor's page: the game's site (shell, manifest, icons, worker) around the floor's build.
function floorSite(build, game) {
  const dir = path.join(build, "site");
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(game, dir, { recursive: true });
  for (const f of ["tenfold.js", "tenfold.wasm"]) fs.copyFileSync(path.join(build, f), path.join(dir, f));
  return dir;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))];
};

// One cold load: a fresh profile (no cache, no worker), timed to the first drawn frame, and, on
// the game's page, to the first frame its opening cover no longer hides the scene. The payload
// counts what the page asked for before its first frame.
async function coldStart(browser, url, game) {
  const ctx = await h.phonePage(browser);
  const bodies = [];
  ctx.page.on("response", (r) => bodies.push(r.body().then((b) => ({ url: r.url(), b }), () => null)));
  await ctx.page.goto(url);
  await ctx.page.waitForFunction(() => window.tenfold.firstFrameMs !== null, null, { timeout: h.LONG, polling: 5 });
  const ms = await ctx.page.evaluate(() => window.tenfold.firstFrameMs);
  let sightMs = NaN;
  if (game) {
    await ctx.page.waitForFunction(() => { const l = window.tenfold.layout(); return l && !l.covered; }, null,
      { timeout: h.LONG, polling: "raf" });
    sightMs = await ctx.page.evaluate(() => performance.now());
  }
  const before = new Set(await ctx.page.evaluate((t) => [location.href, ...performance.getEntriesByType("resource")
    .filter((e) => e.startTime <= t).map((e) => e.name)], ms));
  const got = (await Promise.all(bodies)).filter((x) => x && before.has(x.url));
  const gzip = got.reduce((n, { b }) => n + zlib.gzipSync(b, { level: 9 }).length, 0);
  if (ctx.errors.length) throw new Error(`${url}: ${ctx.errors.join("; ")}`);
  await ctx.context.close();
  return { ms, sightMs, gzip };
}

const tutorialDone = { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(1), DataLevelShowNo: h.int(1) };
const offered = (l) => l.piece && l.piece.offered && !l.goal_panel;

// Plays greedy pieces of the first level on a fixed seed: `skip` unmeasured, then `moves` at the
// given CPU slowdown, timed from each release until the next piece is offered (on seed 3 the
// fourth and fifth pieces merge and make a ten).
async function frameWork(browser, url, query, rate, skip, moves) {
  const ctx = await h.phonePage(browser);
  await h.seedSave(ctx.page, url, tutorialDone);
  await ctx.page.goto(url + "?debug&seed=3" + query);
  await h.started(ctx.page);
  const times = [];
  let merges = 0, wall = 0, stepped = 0;
  for (let m = 0; m < skip + moves; ++m) {
    const { l, s } = await h.until(ctx.page, (l2, s2) => offered(l2) || s2.outcome !== "playing");
    if (s.outcome !== "playing") break;
    if (m < skip) {
      await h.aimAndRelease(ctx, l.piece.greedy);
      continue;
    }
    if (m === skip) await ctx.cdp.send("Emulation.setCPUThrottlingRate", { rate });
    await h.aimAndRelease(ctx, l.piece.greedy, { hold: true });
    await ctx.page.evaluate(() => window.tenfold.frameTimes());
    const from = await ctx.page.evaluate(() => ({ t: performance.now(), n: window.tenfold.layout().stepped }));
    await h.touch(ctx.cdp, "touchEnd", []);
    // Looked at every few frames by plain animation frames: the state hooks are work on the page's
    // own thread, which throttled would stretch the frames measured.
    let after;
    for (let n = 0; !after; ++n) {
      if (n > 2000) throw new Error("the next piece did not come");
      await h.ticks(ctx.page, 6);
      const l2 = await h.layout(ctx.page), s2 = await h.state(ctx.page);
      if (s2.pieces_remaining < s.pieces_remaining && (offered(l2) || s2.outcome !== "playing")) after = { l: l2, s: s2 };
    }
    const to = await ctx.page.evaluate(() => ({ t: performance.now(), n: window.tenfold.layout().stepped }));
    times.push(...(await ctx.page.evaluate(() => window.tenfold.frameTimes())));
    wall += to.t - from.t;
    stepped += to.n - from.n;
    // A piece whose stacks all joined others (or made a ten) merged.
    if (after.s.board.length <= s.board.length || after.s.completed > s.completed) ++merges;
  }
  await ctx.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  if (ctx.errors.length) throw new Error(`${url}: ${ctx.errors.join("; ")}`);
  await ctx.context.close();
  return { times, merges, interval: stepped ? wall / stepped : NaN };
}

async function main() {
  const o = options();
  const servers = [];
  const serve = async (dir) => { const s = await h.serve(dir); servers.push(s); return s.url; };
  const floor = { label: "floor", url: await serve(floorSite(o.floor, o.sites[o.sites.length - 1].dir)) };
  const sites = [];
  for (const s of o.sites) sites.push({ label: s.label, url: await serve(s.dir), query: s.query });
  const browser = await h.launch();
  try {
    // Cold starts, each page in turn in every round, so that the machine's ups and downs fall
    // on all of them alike.
    const loads = new Map([floor, ...sites].map((s) => [s.label, []]));
    if (o.runs > 0) {
    for (let r = 0; r < o.runs; ++r)
      for (const s of [floor, ...sites]) loads.get(s.label).push(await coldStart(browser, s.url, s !== floor));
    const floorMs = median(loads.get("floor").map((x) => x.ms));
    console.log(`web: cold first frame, median of ${o.runs}, 390x844 at DPR 3, swiftshader`);
    for (const s of [floor, ...sites]) {
      const l = loads.get(s.label);
      const ms = median(l.map((x) => x.ms));
      console.log(`  ${s.label.padEnd(10)} ${ms.toFixed(0).padStart(6)} ms (${l.map((x) => x.ms.toFixed(0)).join(", ")})` +
        `  ${(ms / floorMs).toFixed(2)}x the floor  ${(median(l.map((x) => x.gzip)) / KiB).toFixed(1)} KiB gzip ` +
        `fetched before it` + (s === floor ? "" : `; scene uncovered at ${median(l.map((x) => x.sightMs)).toFixed(0)} ms`));
    }
    }
    console.log(`web: the game's frame callback while pieces ${o.skip + 1} to ${o.skip + o.moves} of level 1 (seed 3) fly, land and merge`);
    for (const rate of o.rates)
      for (const s of sites) {
        const w = await frameWork(browser, s.url, s.query, rate, o.skip, o.moves);
        console.log(`  ${s.label.padEnd(10)} ${rate}x CPU: p50 ${quantile(w.times, 0.5).toFixed(2)} ms, ` +
          `p95 ${quantile(w.times, 0.95).toFixed(2)} ms, max ${Math.max(...w.times).toFixed(2)} ms over ` +
          `${w.times.length} frames (${w.merges} merging moves); frame interval ${w.interval.toFixed(1)} ms`);
      }
  } finally {
    await browser.close();
    for (const s of servers) await s.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
