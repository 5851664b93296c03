#!/usr/bin/env node
// The browser build's main path in the two engines beside Chromium that phones run: Firefox
// (Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi) and WebKit
// (WebKitGTK's MiniBrowser, driven by its WebKitWebDriver over plain WebDriver). Both want a
// display for WebGL 2, so the test runs under Xvfb (it starts one through xvfb-run when there
// is none). The game runs on its virtual clock ("?test") as in browser-test.js.
//
//   node engines-test.js --engine firefox|webkit --page <build/web/page>
//                        [--desktop <release hexwest>] [--work <dir>] [--only <regex>]
//
// Checks: the page loads and shows the promo, then the menu; a tap starts a level; a drag
// (a touch where the engine has touch input, else the mouse) puts a unit of ours on the map;
// hiding the page saves, a reload finds the progress, and the game stands still while hidden;
// the canvas matches the desktop's --screenshot of the same moment (mean block difference
// under 2/255); and with WebGL 2 or sound missing the page says so.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");
const {parseArgs, findProgram, serve, readPng, blocks, frameBlocks, compare, desktopShot, checks, expect, menu,
       state, advance, until, storedRecord} = require("./harness.js");

const args = parseArgs({engine: "", page: "", desktop: "", only: "", work: path.join(os.tmpdir(), "hexwest-engines-test")});
const {check, finish} = checks(args.only);
fs.mkdirSync(args.work, {recursive: true});

// WebGL 2 needs a display in both engines: without one, the test runs itself under Xvfb.
if (!process.env.DISPLAY && !process.env.HEXWEST_UNDER_XVFB) {
  const xvfb = findProgram("xvfb-run");
  if (!xvfb) {
    console.log("SKIP: no display and no xvfb-run (scripts/install-deps.sh installs it)");
    process.exit(0);
  }
  const run = spawnSync(xvfb, ["-a", "-s", "-screen 0 1280x1024x24", process.execPath, ...process.argv.slice(1)],
                        {stdio: "inherit", env: {...process.env, HEXWEST_UNDER_XVFB: "1"}});
  process.exit(run.status === null ? 1 : run.status);
}

const VIEWPORT = {width: 540, height: 960};

// ---------- the engines, behind one shape ----------
// open({viewport, init, noWebGL, noSound}) gives {name, goto, reload, evaluate(fn, arg),
// pointer(kind, point) with kind "down" | "move" | "up", touch (whether pointer() touches),
// screenshot() (a PNG buffer of the viewport), close}.
const FIREFOX = process.env.HEXWEST_FIREFOX || findProgram("firefox-esr", "firefox");
async function openFirefox(options) {
  const puppeteer = require("puppeteer-core");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hexwest-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: FIREFOX, protocol: "webDriverBiDi", headless: false,
    userDataDir: profile,
    // Touch input as on a phone; no first-run pages or update checks on a closed network.
    extraPrefsFirefox: {"dom.w3c_touch_events.enabled": 1, "webgl.disabled": !!options.noWebGL},
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport(options.viewport);
  const scripts = [];
  if (options.init) scripts.push(options.init);
  if (options.noSound) scripts.push(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  for (const script of scripts) await page.evaluateOnNewDocument(script);
  const finger = {
    down: (p) => page.touchscreen.touchStart(p.x, p.y), move: (p) => page.touchscreen.touchMove(p.x, p.y),
    up: () => page.touchscreen.touchEnd(),
  };
  return {
    name: "Firefox " + (await browser.version()), touch: true,
    goto: (url) => page.goto(url), reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    pointer: (kind, p) => finger[kind](p),
    screenshot: () => page.screenshot({type: "png"}),
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

const MINIBROWSER = process.env.HEXWEST_MINIBROWSER ||
  ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
   "/usr/libexec/webkit2gtk-4.1/MiniBrowser"].find((f) => fs.existsSync(f)) || "";
async function openWebKit(options) {
  const {startWebDriver} = require("./webdriver.js");
  const flags = ["--automation"];
  if (options.noWebGL) flags.push("--enable-webgl=false");
  if (options.noSound) flags.push("--enable-webaudio=false");
  const session = await startWebDriver(findProgram("WebKitWebDriver"),
                                       {alwaysMatch: {"webkitgtk:browserOptions": {binary: MINIBROWSER, args: flags}}});
  // The window's rectangle includes its frame: size it so that the page gets the viewport.
  await session.setWindowRect(options.viewport);
  const inner = await session.evaluate(() => ({width: innerWidth, height: innerHeight}));
  await session.setWindowRect({width: 2 * options.viewport.width - inner.width, height: 2 * options.viewport.height - inner.height});
  // WebKitGTK turns WebDriver's touch actions into mouse events on a desktop: the mouse is
  // the finger, as it is for a player there.
  const kind = {down: "pointerDown", move: "pointerMove", up: "pointerUp"};
  return {
    name: "WebKitGTK " + session.capabilities.browserVersion, touch: false,
    goto: (url) => session.goto(url), reload: () => session.reload(),
    evaluate: (fn, arg) => session.evaluate(fn, arg),
    pointer: (k, p) => session.perform({
      type: "pointer", id: "mouse", parameters: {pointerType: "mouse"},
      actions: [{type: "pointerMove", duration: 0, x: Math.round(p.x), y: Math.round(p.y), origin: "viewport"},
                ...(k === "move" ? [] : [{type: kind[k], button: 0}])],
    }),
    screenshot: async () => Buffer.from(await session.screenshot(), "base64"),
    close: () => session.close(),
  };
}

const ENGINES = {
  firefox: {open: openFirefox, missing: () => !FIREFOX && "no firefox-esr",
            module: "puppeteer-core"},
  webkit: {open: openWebKit, missing: () => (!findProgram("WebKitWebDriver") || !MINIBROWSER) && "no WebKitWebDriver or MiniBrowser"},
};

// ---------- the game through any engine ----------
// Looks once an animation frame of the page (no sleeping) for up to a minute, as the page's
// start may take on a busy machine.
async function waitFor(b, fn, arg, what) {
  for (const start = Date.now(); Date.now() - start < 60000;) {
    const value = await b.evaluate(fn, arg);
    if (value) return value;
    await b.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  }
  throw new Error("never " + what);
}
async function load(b, url) {
  await b.goto(url);
  await waitFor(b, () => (window.hexwest && window.hexwest.ready()) || window.hexwestError, null, "started");
  const error = await b.evaluate(() => window.hexwestError);
  if (error) throw new Error("the game did not start: " + error);
}
const canvasRect = (b) =>
  b.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height}; });
// A fraction of the canvas (from its top-left) in CSS pixels of the viewport.
async function at(b, fraction) {
  const r = await canvasRect(b);
  return {x: r.x + fraction[0] * r.width, y: r.y + fraction[1] * r.height};
}
// The part of a picture (at device pixel ratio 1) under a rectangle of the page.
function crop(picture, r) {
  const x0 = Math.round(r.x), y0 = Math.round(r.y), width = Math.round(r.width), height = Math.round(r.height);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) picture.rgba.copy(rgba, y * width * 4, ((y0 + y) * picture.width + x0) * 4, ((y0 + y) * picture.width + x0 + width) * 4);
  return {width, height, rgba};
}
// Each step of a gesture gets a few frames of game, as a finger's events spread over frames.
async function gesture(b, points) {
  for (let i = 0; i < points.length; ++i) {
    await b.pointer(i === 0 ? "down" : "move", points[i]);
    await advance(b, 0.05);
  }
  await b.pointer("up", points[points.length - 1]);
  await advance(b, 0.05);
}
const tap = async (b, fraction) => gesture(b, [await at(b, fraction)]);
async function drag(b, from, to) {
  const points = [];
  for (let i = 0; i <= 6; ++i) points.push({x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6});
  await gesture(b, points);
}
const hide = (b, hidden) => b.evaluate((hidden) => {
  Object.defineProperty(document, "visibilityState", {value: hidden ? "hidden" : "visible", configurable: true});
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);
// Game time across a number of the page's animation frames on the real clock.
const timeAcrossFrames = (b, frames) => b.evaluate((frames) => new Promise((done) => {
  const before = window.hexwest.state().time;
  let left = frames;
  const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done(window.hexwest.state().time - before));
  requestAnimationFrame(tick);
}), frames);
const shownText = (b, id) => b.evaluate((id) => { const e = document.getElementById(id); return e && !e.hidden ? e.textContent : ""; }, id);

async function main() {
  const engine = ENGINES[args.engine];
  if (!engine) throw new Error("--engine firefox or webkit");
  const missing = engine.missing() ||
    (engine.module && !fs.existsSync(path.join(__dirname, "node_modules", engine.module)) && "no " + engine.module);
  if (missing) {
    console.log("SKIP: " + missing + " (scripts/install-web-deps.sh installs it)");
    return 0;
  }
  const folder = path.resolve(args.page);
  const server = await serve(folder);
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const open = (options = {}) => engine.open({viewport: VIEWPORT, ...options});

  await check(args.engine + ": a tap starts a level, a drag puts a unit on the map, progress survives a reload", async () => {
    const b = await open();
    try {
      console.log("     " + b.name);
      await load(b, base + "?test");
      await advance(b, 0.5);
      let s = await state(b);
      expect(s.promo && !s.mainPanel, "no promo at start: " + JSON.stringify(s));
      s = await until(b, 15, menu, "the menu");
      await b.evaluate(() => {
        window.pointerKinds = [];
        document.addEventListener("pointerdown", (e) => window.pointerKinds.push(e.pointerType), true);
      });
      await tap(b, s.play);
      s = await until(b, 10, (s) => s.inGame, "in a level after the tap");
      s = await until(b, 20, (s) => s.figure && s.mapCell, "a figure on the board");
      expect(s.unionUnits === 0, "units of ours before any drag: " + s.unionUnits);
      await drag(b, await at(b, s.figure), await at(b, s.mapCell));
      s = await until(b, 3, (s) => s.unionUnits > 0, "a unit of ours on the map after the drag");
      const kinds = [...new Set(await b.evaluate(() => window.pointerKinds))];
      console.log("     input: " + (b.touch ? "touch" : "the mouse (no touch input in this engine)") + ", pointer events of type " + kinds);
      expect(kinds.length === 1 && kinds[0] === (b.touch ? "touch" : "mouse"), "pointer events of type " + kinds);
      await hide(b, true);
      const saved = await storedRecord(b, "_playerSave_SW");
      expect(saved && JSON.parse(saved), "nothing saved on leaving");
      await b.reload();
      await waitFor(b, () => window.hexwest && window.hexwest.ready(), null, "started after the reload");
      s = await state(b);
      expect(s.store._playerSave_SW === saved, "the reloaded game reads another record:\n" + s.store._playerSave_SW + "\n" + saved);
    } finally {
      await b.close();
    }
  });

  await check(args.engine + ": a hidden page stands still and comes back", async () => {
    const b = await open();
    try {
      await load(b, base + "?memory");
      await waitFor(b, () => window.hexwest.state().time > 0, null, "running");
      await hide(b, true);
      const still = await timeAcrossFrames(b, 10);
      await hide(b, false);
      const moving = await timeAcrossFrames(b, 10);
      expect(still === 0 && moving > 0, "game time over 10 frames hidden " + still + " s, shown " + moving + " s");
      const offline = await b.evaluate(() => "serviceWorker" in navigator && window.isSecureContext);
      if (!offline) {
        const said = await waitFor(b, () => { const e = document.getElementById("notice"); return !e.hidden && e.textContent; }, null,
                                   "a notice about the missing offline copy");
        expect(/offline/.test(said), "no word of the missing offline copy: " + said);
        console.log("     no service worker here; the page says: " + said);
      }
    } finally {
      await b.close();
    }
  });

  const desktop = args.desktop && fs.existsSync(args.desktop) ? args.desktop : "";
  if (!desktop) {
    console.log("skipped: canvas against the desktop (no desktop hexwest)");
  } else {
    await check(args.engine + ": the canvas matches the desktop's --screenshot", async () => {
      const b = await open();
      try {
        await load(b, base + "?test&memory&bot=greedy&seed=2");
        let done = 0;
        for (const moment of [12, 24]) {
          await advance(b, moment - done);
          done = moment;
          const web = await b.evaluate(frameBlocks, 4);
          const png = path.join(args.work, args.engine + "-desktop-" + moment + ".png");
          expect(desktopShot(desktop, png, moment, web.width, web.height), "no desktop screenshot");
          const wanted = blocks(readPng(png), 4);
          const result = compare(web, wanted, 2);
          console.log("     at " + moment + " s (" + web.width + "x" + web.height + "): the game's frame: " + result.why);
          expect(result.ok, "the frames differ: " + result.why);
          // And what the page shows: the browser's own picture of the canvas on screen, without
          // a notice over it (this machine gives the browsers no sound device).
          await b.evaluate(() => { document.getElementById("notice").hidden = true; });
          const shot = path.join(args.work, args.engine + "-page-" + moment + ".png");
          fs.writeFileSync(shot, await b.screenshot());
          const shown = compare(blocks(crop(readPng(shot), await canvasRect(b)), 4), wanted, 2);
          console.log("     at " + moment + " s: the canvas on screen: " + shown.why);
          expect(shown.ok, "the canvas on screen differs: " + shown.why);
        }
      } finally {
        await b.close();
      }
    });
  }

  // What the player reads where the engine lacks a part the game needs: a failed start in
  // the status line, anything the game plays on without in the notice.
  const lacking = [
    {what: "WebGL 2", options: {noWebGL: true}, says: /WebGL 2/,
     read: () => window.hexwestError && document.getElementById("status").textContent},
    {what: "sound", options: {noSound: true}, says: /no sound/,
     read: () => { const e = document.getElementById("notice"); return !e.hidden && e.textContent; }},
  ];
  for (const l of lacking) {
    await check(args.engine + ": without " + l.what + " the page says so", async () => {
      const b = await open(l.options);
      try {
        await b.goto(base + "?memory");
        const said = await waitFor(b, l.read, null, "a word about " + l.what);
        expect(l.says.test(said), "the page says: " + said);
        console.log("     " + said.replace(/\n/g, " / "));
      } finally {
        await b.close();
      }
    });
  }

  server.close();
  return finish(args.engine);
}

main().then((code) => process.exit(code), (e) => {
  console.log("FAIL: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
