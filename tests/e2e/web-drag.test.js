// The web build in a phone-sized headless Chromium: a piece dragged and fired by touch.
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
