// The drawing buffer's density on screens of each pixel ratio: the device's ratio up to two,
// multisampled only below two.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let server, browser;
h.suite(before, after, (s, b) => {
  server = s;
  browser = b;
});

const cases = [
  { ratio: 4, scale: 2, antialias: false },
  { ratio: 3, scale: 2, antialias: false },
  { ratio: 2, scale: 2, antialias: false },
  { ratio: 1.5, scale: 1.5, antialias: true },
  { ratio: 1, scale: 1, antialias: true },
];

for (const c of cases) {
  test(`a screen of pixel ratio ${c.ratio} is drawn at ${c.scale}, ${c.antialias ? "with" : "without"} multisampling`, async () => {
    const context = await browser.newContext({ ...h.phone, deviceScaleFactor: c.ratio });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(server.url);
    await h.started(page);
    const got = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const gl = canvas.getContext("webgl");
      return { width: canvas.width, height: canvas.height, css: canvas.getBoundingClientRect().width,
        antialias: gl.getContextAttributes().antialias, scale: window.tenfold.layout().scale };
    });
    assert.equal(got.scale, c.scale);
    assert.equal(got.width, Math.round(got.css * c.scale), "the drawing buffer follows the page size");
    assert.equal(got.antialias, c.antialias);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
