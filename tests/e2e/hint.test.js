// The hint in the browser: a tap on the hand button stands the arrow over a column the piece in
// hand can enter, the shot there takes it away, and the level's one hint is then spent.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

test("the hint points at a column the piece can enter, once a level", async () => {
  const ctx = await h.phonePage(browser);
  await h.openAfterTutorial(ctx, server.url, "?seed=5");
  const first = await h.until(ctx.page, (l) => h.offered(l) && l.buttons.hint, "the hint button at a rest");
  await ctx.page.touchscreen.tap(first.l.buttons.hint.x, first.l.buttons.hint.y);
  const shown = await h.until(ctx.page, (l) => l.hint_column >= 0, "the hint's arrow");
  assert.ok(shown.l.piece.reachable.includes(shown.l.hint_column), `column ${shown.l.hint_column} can be entered`);
  assert.equal(shown.l.piece.offered, true, "the search took nothing from the piece in hand");
  assert.equal(shown.s.pieces_remaining, first.s.pieces_remaining, "the search shot nothing");

  await h.aimAndRelease(ctx, shown.l.hint_column);
  const after = await h.until(ctx.page, (l, s) => h.offered(l) && s.pieces_remaining < first.s.pieces_remaining);
  assert.equal(after.l.hint_column, -1, "the arrow goes with the shot");
  assert.equal(after.l.buttons.hint, undefined, "the level's one hint is spent");
  assert.deepEqual(ctx.errors, []);
  await ctx.context.close();
});
