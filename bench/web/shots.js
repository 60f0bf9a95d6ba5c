// Pictures for choosing the drawing buffer's density and multisampling: the first level mid-game
// on a 390x844 phone at DPR 3, drawn at each setting, cropped to a part with coin edges and
// labels and shown at device pixels.
//   node bench/web/shots.js OUT_DIR
"use strict";
const path = require("path");
const h = require("../../tests/e2e/harness");

const settings = [
  { name: "ratio3-msaa", query: "pixelratio=3&antialias=1" },
  { name: "ratio3", query: "pixelratio=3&antialias=0" },
  { name: "ratio2-msaa", query: "pixelratio=2&antialias=1" },
  { name: "ratio2", query: "pixelratio=2&antialias=0" },
  { name: "ratio1.5-msaa", query: "pixelratio=1.5&antialias=1" },
];
const tutorialDone = { DataOnboardingStatus: h.bool(true), DataLevelNo: h.int(1), DataLevelShowNo: h.int(1) };
const offered = (l) => l.piece && l.piece.offered && !l.goal_panel;

(async () => {
  const out = process.argv[2] || ".";
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const s of settings) {
      const ctx = await h.phonePage(browser);
      await h.seedSave(ctx.page, server.url, tutorialDone);
      await ctx.page.goto(server.url + "?debug&seed=3&" + s.query);
      await h.started(ctx.page);
      for (let m = 0; m < 3; ++m) {
        const { l } = await h.until(ctx.page, offered);
        await h.aimAndRelease(ctx, l.piece.greedy);
      }
      await h.until(ctx.page, offered);
      await h.frames(ctx.page, 30);
      // The stacks on the board (coin rims, tile edges, count digits) and the level's label.
      await ctx.page.screenshot({ path: path.join(out, `${s.name}-board.png`), clip: { x: 120, y: 450, width: 130, height: 110 }, scale: "device" });
      await ctx.page.screenshot({ path: path.join(out, `${s.name}-label.png`), clip: { x: 14, y: 14, width: 110, height: 34 }, scale: "device" });
      await ctx.page.screenshot({ path: path.join(out, `${s.name}-full.png`), scale: "css" });
      await ctx.context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
