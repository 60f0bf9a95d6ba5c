// A level in progress outlives a reload: the page is reloaded in the middle of a level and the
// game continues it where it stood, with the same board, the same piece in hand and the same
// count of pieces to come.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const tutorialDone = { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(1), DataLevelShowNo: h.int(1) };
const offered = (l) => l.piece && l.piece.offered && !l.goal_panel;
const words = (s) => s.board.map((c) => `${c.x},${c.y}:${c.color}:${c.count}`).sort().join(" ");

test("a reload in the middle of a level continues it", async () => {
  const ctx = await h.phonePage(browser);
  await h.seedSave(ctx.page, server.url, tutorialDone);
  await ctx.page.goto(server.url + "?seed=5");
  await h.started(ctx.page);
  const first = await h.until(ctx.page, offered);
  await h.aimAndRelease(ctx, first.l.piece.reachable[0]);
  const { l, s } = await h.until(ctx.page, (l2, s2) => offered(l2) && s2.pieces_remaining < first.s.pieces_remaining);
  // Let the rest be kept and saved before the tab goes.
  await h.frames(ctx.page, 10);

  await ctx.page.reload();
  await h.started(ctx.page);
  const back = await h.until(ctx.page, (l2, s2) => s2.scene === 2 && offered(l2));
  assert.equal(back.s.pieces_remaining, s.pieces_remaining, "the same pieces to come, not a fresh deal");
  assert.equal(words(back.s), words(s), "the same board");
  assert.deepEqual(back.l.piece.reachable, l.piece.reachable, "the same piece in hand");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});
