// The web build in a phone-sized headless Chromium: a still map is drawn only now and then, a
// drag every frame.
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
