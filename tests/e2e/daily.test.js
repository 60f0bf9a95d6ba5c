// The day's level in the phone browser, with the date fixed by the address: the map's Daily entry
// plays it, the result is shared from the result panel, and after a reload the day stays counted
// while the saved level never moved; the next try that day is practice. Also reports how long
// one generation of the day's level takes in the web build (never asserted: machines differ).
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const { offered } = h;
const day = "2027-01-02";
const resultKey = "DailyResult20270102";
const made = (s, practice) =>
  s.log.map((line) => line.text).find((t) => t.startsWith(`Daily level ${day}${practice ? " (practice)" : ""}: made in`));
// The map's and the panels' layout is in canvas units of a 1080-unit shorter side.
const unit = (l) => Math.min(l.width, l.height) / 1080;
// The Daily entry stands at the right end of the map's top bar (290 x 180, 14 from the edge).
const dailyEntry = (l) => ({ x: l.width - (14 + 145) * unit(l), y: 100 * unit(l) });

// Shoots the piece in hand into `column`. A lift in a frame where the board still settles a ten
// goes unseen and the piece stays picked up; as the game means it, the next touch carries on with
// the same drag.
async function shoot(ctx, column) {
  const gone = (l) => !l.piece || l.piece.shot || !l.piece.held;
  for (let touch = 0; ; ++touch) {
    await h.aimAndRelease(ctx, column);
    try {
      return await h.until(ctx.page, gone, "the shot", 600);
    } catch (e) {
      if (touch >= 3) throw e;
    }
  }
}

async function openDaily(ctx, practice) {
  const map = await h.until(ctx.page, (l, s) => s.scene === 1 && s.frames > 60, "the map");
  const at = dailyEntry(map.l);
  await ctx.page.touchscreen.tap(at.x, at.y);
  const { s } = await h.until(ctx.page, (l, s2) => s2.scene === 2 && made(s2, practice), "the day's level");
  return Number(/made in ([0-9.]+) ms/.exec(made(s, practice))[1]);
}

test("the Daily entry plays the day's level, and its counted result survives a reload", async () => {
  const ctx = await h.phonePage(browser);
  await h.seedSave(ctx.page, server.url, { ...h.tutorialDone, DataLevelNo: h.int(3), DataLevelShowNo: h.int(3) });
  const address = `${server.url}?debug&seed=3&daily=${day}`;
  await ctx.page.goto(address);
  await h.started(ctx.page);
  const ms = await openDaily(ctx, false);
  console.log(`one generation of the day's level in the web build: ${ms} ms`);

  let moves = 0;
  for (;;) {
    const { l, s } = await h.until(ctx.page, (l2, s2) => offered(l2) || s2.outcome !== "playing");
    if (s.outcome !== "playing") break;
    assert.ok(moves++ < 80, "the level is decided within its pieces");
    await shoot(ctx, l.piece.greedy);
  }
  const decided = await h.state(ctx.page);
  const won = decided.outcome === "won";
  // The panel's own button shows once it has popped in; Share stands above it in the panel.
  const panel = await h.until(ctx.page, (l) => (won ? l.buttons.next : l.buttons.retry), "the result panel");
  const u = unit(panel.l);
  await ctx.page.touchscreen.tap(panel.l.width / 2, panel.l.height / 2 + (won ? 150 : 182) * u);
  const shared = await ctx.page.waitForFunction(() => window.tenfoldShared, null, { timeout: h.LONG });
  const text = await shared.jsonValue();
  assert.match(text, new RegExp(`^Tenfold daily ${day}\\n[★☆]{3} `), text);
  assert.equal(text.split("\n").length, decided.completed > 0 ? 3 : 2, text);

  const counted = await h.until(ctx.page, (l, s) => s.saved[resultKey], "the day's result in the save");
  assert.equal(counted.s.saved[resultKey].value, won ? 2 : 1);

  await ctx.page.goto(address);
  await h.started(ctx.page);
  const back = await h.until(ctx.page, (l, s) => s.scene === 1, "the map after the reload");
  assert.equal(back.s.saved[resultKey].value, won ? 2 : 1, "the day's result");
  assert.equal(back.s.saved.DailyRun.value, 1, "a run of one day");
  assert.equal(back.s.saved.DataLevelNo.value, 3, "the saved level never moved");
  const played = back.s.saved.RecordPlayed.value;
  // The day's try is spent: the entry plays again, as practice.
  await openDaily(ctx, true);
  const practice = await h.state(ctx.page);
  assert.equal(practice.saved.RecordPlayed.value, played);
  // The debug setting echoes the game's log; the map's won-level sequence logs its steps as errors.
  const mapSteps = /^(Completed Level|Showing Bar Fill|Current Visual - Update)$/;
  assert.deepEqual(ctx.errors.filter((e) => !mapSteps.test(e)), []);
  await ctx.context.close();
});

// The native tests pin these: the web build makes the same level of the same date.
test("a date makes the same daily level in the browser as natively", async () => {
  const ctx = await h.phonePage(browser);
  await h.openAfterTutorial(ctx, server.url);
  const days = [
    [2027, 1, 1, "18245266235988278216", "5222843700079354750"],
    [2028, 2, 29, "13523785377909621533", "5647287376434940210"],
    [2031, 12, 31, "4910414960947765148", "5405662583728130912"],
  ];
  for (const [y, m, d, seed, digest] of days) {
    const made = await ctx.page.evaluate(([yy, mm, dd]) => window.tenfold.daily(yy, mm, dd), [y, m, d]);
    assert.equal(made.seed, seed, `the seed of ${y}-${m}-${d}`);
    assert.equal(made.digest, digest, `the level of ${y}-${m}-${d}`);
    console.log(`daily level ${y}-${m}-${d} made in ${made.ms.toFixed(2)} ms in the web build`);
  }
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});
