// The web build in a phone-sized headless Chromium: a whole level won by touch, and kept.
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
const openAfterTutorial = (ctx, query) => h.openAfterTutorial(ctx, server.url, query);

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
