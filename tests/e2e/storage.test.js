// The web build's save in the browser's local storage: a damaged item is read within bounds and set
// aside whole without stopping the launch, the error line says truly where it went, and two tabs
// of one profile never write older progress over newer.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const ITEM = "tenfold.save";
const done = { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(1), DataLevelShowNo: h.int(1) };

async function stored(page, item = ITEM) {
  return page.evaluate((name) => localStorage.getItem(name), item);
}

// Puts `raw` under the save's item before the game opens; `init` runs before the page's scripts.
async function openWith(raw, init) {
  const ctx = await h.phonePage(browser);
  await ctx.page.goto(server.url + "icons/icon-192.png");
  await ctx.page.evaluate(([name, text]) => localStorage.setItem(name, text), [ITEM, raw]);
  ctx.errors.length = 0;
  if (init) await ctx.page.addInitScript(init);
  await ctx.page.goto(server.url);
  await h.started(ctx.page, 10);
  return ctx;
}

const nested = (depth) =>
  `{"version": 1, "entries": {"DataLevelNo": {"type": "record", "value": ${"[".repeat(depth)}${"]".repeat(depth)}}}}`;

const damaged = [
  { name: "an item nested 1,000 deep", raw: nested(1000), says: /nested deeper than 32 levels/ },
  {
    name: "an item with a NUL character",
    raw: `{"version": 1, "entries": {"DataLevel\u0000No": {"type": "int", "value": 3}, "DataTotalCoins": {"type": "int", "value": 200}, "DataOnboardingStatus": {"type": "bool", "value": true}, "Padding": {"type": "record", "value": "${"x".repeat(60)}"}}}`,
    says: /is not valid JSON/,
  },
];

for (const c of damaged) {
  test(`${c.name} is set aside whole and the game starts, on this launch and the next`, async () => {
    const ctx = await openWith(c.raw);
    const s = await h.state(ctx.page);
    assert.ok(s.scene >= 1, "the game runs");
    assert.equal(ctx.errors.length, 1, ctx.errors.join("\n"));
    assert.match(ctx.errors[0], c.says);
    assert.match(ctx.errors[0], /copied to "tenfold\.save\.broken"/);
    const aside = await stored(ctx.page, ITEM + ".broken");
    assert.equal(aside.length, c.raw.length, "copied whole");
    assert.equal(aside, c.raw);
    // The item itself now holds a readable save: the next launch meets no damage.
    ctx.errors.length = 0;
    await ctx.page.reload();
    await h.started(ctx.page, 10);
    assert.deepEqual(ctx.errors, []);
    assert.equal(await stored(ctx.page, ITEM + ".broken-2"), null, "set aside once");
    await ctx.context.close();
  });
}

test("with the storage full, a damaged item is left in place and the line does not claim a copy", async () => {
  const raw = "{ not json";
  const ctx = await openWith(raw, () => {
    Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
  });
  assert.equal(ctx.errors.length, 1, ctx.errors.join("\n"));
  assert.match(ctx.errors[0], /could not be copied aside/);
  assert.doesNotMatch(ctx.errors[0], /copied to/);
  assert.equal(await stored(ctx.page), raw, "the only copy is never written over");
  await ctx.context.close();
});

test("two tabs of one profile: a tab's setting never takes back the other tab's progress", async () => {
  const context = await browser.newContext(h.phone);
  // A debug page echoes the game's own log to the console; the store's faults and the page's are
  // what must not come.
  const errors = [];
  const open = async () => {
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error" && /SaveStore|local storage/.test(m.text())) errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));
    return page;
  };
  const b = await open();
  await h.seedSave(b, server.url, { ...done, DataTotalCoins: h.int(50) });
  // Tab B opens first, on level 1 with 50 coins.
  await b.goto(server.url + "?debug");
  await h.started(b);
  const inB = await h.until(b, (l) => l.piece && l.piece.offered && !l.goal_panel, "tab B's dealt piece");
  assert.equal(inB.s.saved.DataTotalCoins.value, 50);

  // Tab A wins level 1 and goes on to the map: level 2 is stored, with the reward.
  const a = await open();
  await a.goto(server.url + "?debug");
  await h.started(a);
  await h.until(a, (l) => l.piece && l.piece.offered && !l.goal_panel, "tab A's dealt piece");
  await a.keyboard.press("c");
  const win = await h.until(a, (l) => l.buttons.next, "tab A's Next button");
  await a.touchscreen.tap(win.l.buttons.next.x, win.l.buttons.next.y);
  const map = await h.until(a, (l, s) => s.scene === 1 && s.saved.DataLevelNo.value === 2, "tab A's map");
  const won = JSON.parse(await stored(a)).entries;
  assert.equal(won.DataLevelNo.value, 2);
  assert.ok(won.DataTotalCoins.value > 50, "the win paid coins");
  assert.equal(won.DataTotalCoins.value, map.s.saved.DataTotalCoins.value);

  // Tab B, still on level 1, flips its haptic switch.
  await b.bringToFront();
  const settings = await h.until(b, (l) => l.buttons.settings, "tab B's settings button");
  await b.touchscreen.tap(settings.l.buttons.settings.x, settings.l.buttons.settings.y);
  const open2 = await h.until(b, (l) => l.buttons.haptic, "tab B's open settings");
  await b.touchscreen.tap(open2.l.buttons.haptic.x, open2.l.buttons.haptic.y);
  await h.until(b, (l, s) => s.saved.Haptic && s.saved.Haptic.value === false, "tab B's haptic off");

  const after = JSON.parse(await stored(b)).entries;
  assert.equal(after.Haptic.value, false, "tab B's setting is stored");
  assert.equal(after.DataLevelNo.value, 2, "tab A's level stays");
  assert.equal(after.DataTotalCoins.value, won.DataTotalCoins.value, "tab A's coins stay");
  // The item before the last write is kept as the previous generation.
  assert.ok(await stored(b, ITEM + ".prev"));
  assert.deepEqual(errors, []);
  await context.close();
});
