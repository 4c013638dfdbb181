// The page in Debian's headless Chromium, as a phone's browser plays it: the menu draws, touch
// swipes from PLAY into the base map move the cube, a crash shows the continue offer, a stored
// record survives a reload, and a browser that refuses storage gets the notice. Screenshots go to
// build/web-test/ (LANESHIFT_WEB_TEST overrides it).
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");

const { Chromium } = require("./chromium.js");
const { readPng, distinctColours } = require("./png.js");
const { serve } = require("../../scripts/serve-web");

const root = path.resolve(__dirname, "../..");
const site = process.env.LANESHIFT_SITE || path.join(root, "build/web");
const shots = process.env.LANESHIFT_WEB_TEST || path.join(root, "build/web-test");
// A portrait phone, 9:16, so CSS pixels are a third of the game's 1080 x 1920 reference pixels.
const phone = { width: 360, height: 640, deviceScaleFactor: 1, mobile: true };
const atReference = (x, y) => ({ x: x / 3, y: (1920 - y) / 3 });  // y upward in the game

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const report = (page) => page.evaluate("JSON.parse(Module.ccall('laneshiftReport', 'string'))");
const behaviour = (state, type) => state.behaviours.find((b) => b.type === type);
const started = "typeof Module != 'undefined' && Module.firstFrameAt";

async function openPhonePage(browser, url, beforeLoad) {
  const page = await browser.newPage();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (beforeLoad) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: beforeLoad });
  await page.send("Page.navigate", { url });
  return page;
}

async function shoot(page, name) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(shots, name), png);
  return readPng(png);
}

async function tap(page, x, y) {
  const at = atReference(x, y);
  await page.swipe(at, at, 1);
}

test("the page on a phone", async (t) => {
  fs.mkdirSync(shots, { recursive: true });
  const server = await new Promise((resolve) => serve(site, 0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = Chromium.launch();
  t.after(() => { browser.close(); server.close(); });
  const page = await openPhonePage(browser, url);

  await t.test("the menu draws", async () => {
    const firstFrame = await page.waitFor(started);
    console.log(`first menu frame ${Math.round(firstFrame)} ms after the navigation`);
    await sleep(1000);
    const menu = await shoot(page, "menu.png");
    assert.ok(distinctColours(menu) > 50, `the menu is ${distinctColours(menu)} colours`);
    assert.strictEqual((await report(page)).scene, 0);
    assert.strictEqual(await page.evaluate("!!(Module.SDL2 && Module.SDL2.audioContext)"), false,
                       "no sound before the first touch");
  });

  await t.test("touch swipes from PLAY into the base map move the cube", async () => {
    await tap(page, 540, 768);  // "No thanks" to the first visit's question
    await page.waitFor(
      "!JSON.parse(Module.ccall('laneshiftReport', 'string')).behaviours" +
      ".find(b => b.type == 'Menu').fields.startQuestion.active", 10000);
    await tap(page, 540, 438);  // PLAY
    await page.waitFor("JSON.parse(Module.ccall('laneshiftReport', 'string')).scene == 1", 20000);
    assert.ok(await page.evaluate("Module.SDL2.audioContext.state != 'closed'"),
              "sound after the first touch");
    const x = () => report(page).then((state) => behaviour(state, "MovePlayer").position[0]);
    const before = await x();
    const centre = atReference(540, 900);
    await page.swipe(centre, { x: centre.x + 100, y: centre.y });
    await page.waitFor(
      `JSON.parse(Module.ccall('laneshiftReport', 'string')).behaviours` +
      `.find(b => b.type == 'MovePlayer').position[0] > ${before} + 0.5`, 5000);
    const right = await x();
    await page.swipe(centre, { x: centre.x - 100, y: centre.y });
    await page.waitFor(
      `JSON.parse(Module.ccall('laneshiftReport', 'string')).behaviours` +
      `.find(b => b.type == 'MovePlayer').position[0] < ${right} - 0.5`, 5000);
    const run = await shoot(page, "base-map.png");
    assert.ok(distinctColours(run) > 50);
    const [frames, at] = [(await report(page)).frames, Date.now()];
    await sleep(3000);
    const fps = ((await report(page)).frames - frames) / ((Date.now() - at) / 1000);
    console.log(`base map: ${fps.toFixed(1)} frames a second`);
  });

  await t.test("a crash shows the continue offer", async () => {
    await page.waitFor(
      "JSON.parse(Module.ccall('laneshiftReport', 'string')).behaviours" +
      ".find(b => b.type == 'Triggers').fields.resumePanel.active", 60000);
    assert.ok(distinctColours(await shoot(page, "continue-offer.png")) > 20);
  });

  await t.test("a stored record survives a reload", async () => {
    const stored = Number(await page.waitFor("localStorage.getItem('laneshift/hi0')", 10000));
    assert.ok(stored > 0, `the record kept is ${stored}`);
    await page.send("Page.reload");
    await sleep(200);
    await page.waitFor(started);
    const state = await report(page);
    assert.strictEqual(state.prefs.hi0, stored);
    assert.strictEqual(behaviour(state, "Menu").fields.hiText.text, `HI ${stored}`);
    await shoot(page, "menu-after-reload.png");
  });

  await t.test("a browser that refuses storage shows the notice and plays on", async () => {
    const refusing = await openPhonePage(browser, url,
      "Object.defineProperty(window, 'localStorage', { get() {" +
      " throw new DOMException('refused', 'SecurityError'); } });");
    await refusing.waitFor(started);
    const notice = await refusing.evaluate(
      "(n => !n.hidden && n.textContent)(document.getElementById('notice'))");
    assert.match(notice, /does not let the game keep its progress/);
    assert.ok(distinctColours(await shoot(refusing, "storage-refused.png")) > 50);
    assert.ok((await report(refusing)).warnings.some((w) => w.includes("refuses local storage")));
  });
});
