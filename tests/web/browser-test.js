#!/usr/bin/env node
// The browser build in a real headless Chromium (Debian's, driven by playwright-core) with
// touch emulation. The game runs on its virtual clock ("?test": it moves only when the test
// calls hexwest.advance), so nothing here waits on wall time except for the page to load.
//
//   node browser-test.js --page <build/web/page> [--desktop <release hexwest>]
//                        [--sim <release hexwest-sim>] [--work <dir>] [--only <regex of check names>]
//
// Checks: the page loads and shows the promo, then the menu; a tap starts a level; a touch
// drag takes a figure from the board onto the map and a unit of ours appears; hiding the
// page saves and a reload finds the progress in localStorage; a corrupt stored record is
// kept aside as the desktop keeps it; with localStorage disabled or full the game plays on
// and says once that progress cannot be saved; the service worker serves the page offline;
// and the canvas matches the desktop's --screenshot of the same moment at device pixel
// ratios 1, 2 and 3 and in a landscape window. Prints the first-frame time and the page's
// size.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {execFileSync} = require("child_process");
const {chromium} = require("playwright-core");

function parseArgs() {
  const out = {page: "", desktop: "", sim: "", only: "", work: path.join(os.tmpdir(), "hexwest-browser-test")};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, "")] = argv[i + 1];
  if (!out.page) throw new Error("--page <folder> is required");
  return out;
}
const args = parseArgs();
fs.mkdirSync(args.work, {recursive: true});

// ---------- a static server with the types browsers insist on ----------
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};
function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ""));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---------- the browser ----------
function findChromium() {
  if (process.env.HEXWEST_CHROMIUM) return process.env.HEXWEST_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], {encoding: "utf8"}).trim();
    } catch (e) { /* next */ }
  }
  return "";
}
const CHROMIUM = findChromium();

async function browser(options = {}) {
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--disable-quic", "--disable-gpu-sandbox"];
  // Root cannot use Chromium's sandbox; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hexwest-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, args: flags,
    viewport: options.viewport || {width: 540, height: 960},
    deviceScaleFactor: options.dpr || 1, hasTouch: true, isMobile: !!options.mobile,
  });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on("console", (m) => log.push(m.type() + ": " + m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  if (options.init) await page.addInitScript(options.init);
  return {context, page, log, close: async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => (window.hexwest && window.hexwest.ready()) || window.hexwestError, null,
                             {timeout: 60000});
  const error = await page.evaluate(() => window.hexwestError);
  if (error) throw new Error("the game did not start: " + error);
}
// The menu is up once the start-up has run (at time 0 nothing has been shown or hidden yet).
const menu = (s) => s.time > 0 && s.mainPanel && !s.promo && s.play;
// The store's one localStorage item: the text of the desktop's prefs.json.
const ITEM = "hexwest/prefs.json";
const storedRecord = (page, key) =>
  page.evaluate(([item, key]) => { const t = localStorage.getItem(item); return t ? JSON.parse(t)[key] : null; }, [ITEM, key]);
const state = (page) => page.evaluate(() => window.hexwest.state());
const advance = (page, seconds) => page.evaluate((s) => window.hexwest.advance(s), seconds);

// A fraction of the canvas (from its top-left) in CSS pixels of the page.
async function at(page, fraction) {
  const box = await page.locator("#canvas").boundingBox();
  return {x: box.x + fraction[0] * box.width, y: box.y + fraction[1] * box.height};
}

// Touches through the browser's own input pipeline: they reach the page as pointer events
// of type "touch", as a phone's finger does. Each step gets a few frames of game.
async function touch(page, cdp, type, point) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
  });
  await advance(page, 0.05);
}
async function drag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  await touch(page, cdp, "touchStart", from);
  for (let i = 1; i <= 6; ++i)
    await touch(page, cdp, "touchMove", {x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6});
  await touch(page, cdp, "touchEnd", to);
}

// Steps the game until `test` holds for its state, at most `limit` seconds of game time.
async function until(page, limit, test, what) {
  for (let t = 0; t <= limit; t += 0.5) {
    const s = await state(page);
    if (test(s)) return s;
    await advance(page, 0.5);
  }
  throw new Error("after " + limit + " s of game: not " + what + "; state " + JSON.stringify(await state(page)));
}

// The first seed (of a few) whose greedy bot wins one of its first levels in the native
// simulator, set up as the page's test mode is (60 frames a second, the desktop window's
// size, adverts so a loss is retried); 0 when there is no simulator or no such seed.
function winningSeed() {
  if (!args.sim || !fs.existsSync(args.sim)) return 0;
  for (let seed = 1; seed <= 8; ++seed) {
    const out = execFileSync(args.sim, ["--seed", String(seed), "--fps", "60", "--size", "540x960", "--sdk-channel", "1",
                                        "--levels", "3", "--bot", "greedy"], {encoding: "utf8", stdio: ["ignore", "pipe", "ignore"]});
    if (/"result": "Win"/.test(out)) return seed;
  }
  return 0;
}

// ---------- pictures ----------
function readPng(file) {
  const data = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < data.length) {
    const len = data.readUInt32BE(pos);
    const kind = data.toString("ascii", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 6 && type !== 2)) throw new Error(file + ": unsupported PNG");
    } else if (kind === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = (v + p) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * bpp + k];
    rgba[i * 4 + 3] = 255;
  }
  return {width, height, rgba};
}

// Means of `block` x `block` squares: small enough to move out of the page, and blind to
// the last-bit differences between two software rasterisers.
function blocks(picture, block) {
  const w = Math.floor(picture.width / block), h = Math.floor(picture.height / block);
  const out = new Float64Array(w * h * 3);
  for (let by = 0; by < h; ++by)
    for (let bx = 0; bx < w; ++bx)
      for (let k = 0; k < 3; ++k) {
        let sum = 0;
        for (let y = 0; y < block; ++y)
          for (let x = 0; x < block; ++x) sum += picture.rgba[((by * block + y) * picture.width + bx * block + x) * 4 + k];
        out[(by * w + bx) * 3 + k] = sum / (block * block);
      }
  return {w, h, values: out};
}
async function pageBlocks(page, block) {
  return page.evaluate((block) => {
    const f = window.hexwest.frame();
    const w = Math.floor(f.width / block), h = Math.floor(f.height / block);
    const values = new Array(w * h * 3).fill(0);
    for (let y = 0; y < h * block; ++y)
      for (let x = 0; x < w * block; ++x)
        for (let k = 0; k < 3; ++k) values[(Math.floor(y / block) * w + Math.floor(x / block)) * 3 + k] += f.rgba[(y * f.width + x) * 4 + k];
    return {w, h, width: f.width, height: f.height, values: values.map((v) => v / (block * block))};
  }, block);
}
function compare(a, b) {
  if (a.w !== b.w || a.h !== b.h) return {ok: false, why: "sizes " + a.w + "x" + a.h + " and " + b.w + "x" + b.h};
  let sum = 0, off = 0;
  const cells = a.w * a.h;
  for (let i = 0; i < cells; ++i) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(a.values[i * 3 + k] - b.values[i * 3 + k]));
    sum += d;
    if (d > 24) ++off;
  }
  const mean = sum / cells, share = off / cells;
  // A few blocks may differ along anti-aliased edges and text; a moved object or a wrong
  // colour shows in many.
  return {ok: mean < 3 && share < 0.01, why: "mean difference " + mean.toFixed(2) + ", blocks off " + (share * 100).toFixed(2) + " %"};
}

// ---------- the checks ----------
const results = [];
async function check(name, fn) {
  if (args.only && !new RegExp(args.only).test(name)) return;
  const started = Date.now();
  try {
    await fn();
    results.push({name, ok: true});
    console.log("ok   " + name + " (" + (Date.now() - started) + " ms)");
  } catch (e) {
    results.push({name, ok: false});
    console.log("FAIL " + name + ": " + (e && e.stack ? e.stack : e));
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

async function main() {
  if (!CHROMIUM) {
    console.log("SKIP: no chromium found (scripts/install-web-deps.sh installs it)");
    return 0;
  }
  const folder = path.resolve(args.page);
  const server = await serve(folder);
  const base = "http://127.0.0.1:" + server.address().port + "/";

  // The page's size on the wire, as a host that compresses would send it.
  let raw = 0, packed = 0;
  for (const name of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  console.log("page: " + (raw / 1048576).toFixed(2) + " MB, " + (packed / 1048576).toFixed(2) + " MB gzipped");

  await check("real clock: first frame, promo, then the menu", async () => {
    const b = await browser();
    try {
      await load(b.page, base + "?memory");
      await b.page.waitForFunction(() => window.hexwestFirstFrameMs > 0, null, {timeout: 30000});
      const ms = await b.page.evaluate(() => window.hexwestFirstFrameMs);
      console.log("     first frame drawn " + ms.toFixed(0) + " ms after navigation");
      const first = await state(b.page);
      expect(first.promo || first.mainPanel, "neither promo nor menu: " + JSON.stringify(first));
      await b.page.waitForFunction(() => { const s = window.hexwest.state(); return s.time > 0 && s.mainPanel && !s.promo; }, null, {timeout: 30000});
      // For the record only: animation frames the page gets through in two seconds of the menu.
      const fps = await b.page.evaluate(() => new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const tick = () => (++frames, performance.now() - start < 2000 ? requestAnimationFrame(tick) : done(frames / 2));
        requestAnimationFrame(tick);
      }));
      console.log("     " + fps.toFixed(0) + " frames a second on the menu (headless, SwiftShader)");
    } finally {
      await b.close();
    }
  });

  await check("real clock: sound after the first tap, vibration and analytics on the phone's services", async () => {
    const b = await browser({mobile: true, init: () => {
      window.vibrations = [];
      Object.defineProperty(navigator, "vibrate", {value: (p) => (window.vibrations.push(p), true), configurable: true});
    }});
    try {
      await load(b.page, base + "?memory");
      await b.page.waitForFunction(() => { const s = window.hexwest.state(); return s.time > 0 && s.mainPanel && !s.promo && s.play; },
                                   null, {timeout: 30000});
      // A button's click: made from the synthesizer's clip, heard in a context the tap woke.
      let s = await state(b.page);
      const before = await b.page.evaluate(() => ({state: Module.hexwestAudio.ctx.state, hint: !document.getElementById("tap").hidden}));
      expect(before.state !== "suspended" || before.hint, "sound held back and no tap-to-start: " + JSON.stringify(before));
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.storeButton)));
      await b.page.waitForFunction(() => "button_click" in Module.hexwestAudio.clips, null, {timeout: 10000});
      const audio = await b.page.evaluate(() => ({state: Module.hexwestAudio.ctx.state, hint: !document.getElementById("tap").hidden}));
      expect(audio.state === "running" && !audio.hint, "sound after the tap: " + JSON.stringify(audio) + " (before: " + JSON.stringify(before) + ")");
      await b.page.reload();
      await b.page.waitForFunction(() => { const s = window.hexwest.ready() && window.hexwest.state(); return s && s.time > 0 && s.mainPanel && !s.promo && s.play; },
                                   null, {timeout: 30000});
      s = await state(b.page);
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.play)));
      await b.page.waitForFunction(() => { const s = window.hexwest.state(); return s.inGame && s.figure && s.mapCell; },
                                   null, {timeout: 30000});
      const ready = await state(b.page);
      const cdp = await b.page.context().newCDPSession(b.page);
      const from = await at(b.page, ready.figure), to = await at(b.page, ready.mapCell);
      const send = (type, p) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: p ? [{x: p.x, y: p.y, id: 1}] : []});
      await send("touchStart", from);
      await b.page.waitForTimeout(100);
      await send("touchMove", {x: (from.x + to.x) / 2, y: (from.y + to.y) / 2});
      await b.page.waitForTimeout(100);
      await send("touchMove", to);
      await b.page.waitForTimeout(100);
      await send("touchEnd", null);
      await b.page.waitForFunction(() => window.vibrations.some((v) => v === 30), null, {timeout: 10000});
      const events = b.log.filter((l) => l.includes("hexwest analytics"));
      expect(events.some((l) => /"event":"level_start","params":\{"level_number":"1"\}/.test(l)),
             "no level_start in the console: " + JSON.stringify(events));
    } finally {
      await b.close();
    }
  });

  await check("a tap starts a level, a touch drag puts a unit on the map, progress survives a reload", async () => {
    const b = await browser({mobile: true});
    try {
      await load(b.page, base + "?test");
      await advance(b.page, 0.5);
      let s = await state(b.page);
      expect(s.promo && !s.mainPanel, "no promo at start: " + JSON.stringify(s));
      s = await until(b.page, 15, menu, "the menu");
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.play)));
      s = await until(b.page, 10, (s) => s.inGame, "in a level after the tap");
      s = await until(b.page, 20, (s) => s.figure && s.mapCell, "a figure on the board");
      expect(s.unionUnits === 0, "units of ours before any drag: " + s.unionUnits);
      await drag(b.page, await at(b.page, s.figure), await at(b.page, s.mapCell));
      s = await until(b.page, 3, (s) => s.unionUnits > 0, "a unit of ours on the map after the drag");

      // Leaving the page is the phone's pause: the records go to localStorage.
      await b.page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", {value: "hidden", configurable: true});
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const saved = await storedRecord(b.page, "_playerSave_SW");
      expect(saved && JSON.parse(saved), "nothing saved on leaving");
      const savedCountry = await storedRecord(b.page, "_countrySave");
      expect(savedCountry && JSON.parse(savedCountry), "no campaign saved on leaving");

      // Exactly the desktop's file: one JSON object of the same keys and strings, written the
      // same way (two-space indent, keys in order, a closing line break).
      const text = await b.page.evaluate((item) => localStorage.getItem(item), ITEM);
      const object = JSON.parse(text);
      expect(JSON.stringify(Object.keys(object)) === JSON.stringify(["_countrySave", "_playerSave_SW"]), "keys " + Object.keys(object));
      expect(text === JSON.stringify(object, null, 2) + "\n", "not the desktop's layout:\n" + text);
      expect(Object.keys(JSON.parse(saved)).length > 0, "empty record");
      await b.page.reload();
      await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready());
      s = await state(b.page);
      expect(s.store._playerSave_SW === saved, "the reloaded game reads another record:\n" + s.store._playerSave_SW + "\n" + saved);
    } finally {
      await b.close();
    }
  });

  // The content's balance decides which seeds the greedy bot wins with; the native
  // simulator (the same game, frame for frame) names one, and the page plays it.
  const seed = winningSeed();
  await check("a won level is still won after the page is hidden and reloaded", async () => {
    if (!seed) {
      console.log("     skipped: the simulator found no seed that the bot wins early (" + (args.sim || "no --sim") + ")");
      return;
    }
    const b = await browser();
    try {
      await load(b.page, base + "?test&bot=greedy&sdk=1&seed=" + seed);
      await until(b.page, 900, (s) => menu(s) && s.mission >= 2, "back on the menu after a win (seed " + seed + ")");
      await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", {persisted: false})));
      const saved = await storedRecord(b.page, "_playerSave_SW");
      await b.page.goto(base + "?test");
      await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready());
      const s = await until(b.page, 15, menu, "the menu after the reload");
      expect(s.mission >= 2, "the win was lost: " + s.store._playerSave_SW);
      expect(s.store._playerSave_SW === saved, "the reloaded record differs from the saved one");
    } finally {
      await b.close();
    }
  });

  await check("two tabs on one save: the older one never writes over the other's win, and takes the game over fresh", async () => {
    if (!seed) {
      console.log("     skipped: the simulator found no seed that the bot wins early (" + (args.sim || "no --sim") + ")");
      return;
    }
    const b = await browser();
    try {
      // Opened first, on no save, and left on the menu while the other tab wins.
      await load(b.page, base + "?test");
      await until(b.page, 15, menu, "the menu in the first tab");
      const other = await b.context.newPage();
      await load(other, base + "?test&bot=greedy&sdk=1&seed=" + seed);
      await until(other, 900, (s) => menu(s) && s.mission >= 2, "a win in the second tab (seed " + seed + ")");
      const won = await storedRecord(other, "_playerSave_SW");
      await b.page.waitForSelector("#elsewhere", {timeout: 10000});
      // Leaving the first tab saves its record of mission 1: refused, the win stays.
      await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", {persisted: false})));
      expect(await storedRecord(b.page, "_playerSave_SW") === won, "the first tab wrote over the win");
      // Playing here: the other tab saves and lets go, this one reloads and plays on from the win.
      await b.page.click("#elsewhere button");
      await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready() && !document.getElementById("elsewhere"),
                                   null, {timeout: 60000});
      const s = await until(b.page, 15, menu, "the menu after taking the game");
      expect(s.mission >= 2, "the taken game lost the win: " + s.store._playerSave_SW);
      await other.waitForSelector("#elsewhere", {timeout: 10000});
    } finally {
      await b.close();
    }
  });

  await check("the privacy page opens in a new tab and the game stays; resizing and turning the phone follow", async () => {
    const b = await browser({mobile: true, viewport: {width: 360, height: 640}, dpr: 2,
                             init: () => { window.opened = []; window.open = (url, target) => { window.opened.push([url, target]); return null; }; }});
    try {
      // The page's own site may name its privacy page; nothing else may (see below).
      await load(b.page, base + "?test&memory&privacy=" + encodeURIComponent(base + "privacy.html"));
      let s = await until(b.page, 15, (s) => menu(s) && s.privacy, "the menu with its privacy button");
      expect(s.width === 720 && s.height === 1280, "canvas " + s.width + "x" + s.height + " for 360x640 at dpr 2");
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.privacy)));
      await advance(b.page, 0.5);
      const opened = await b.page.evaluate(() => window.opened);
      expect(JSON.stringify(opened) === JSON.stringify([[base + "privacy.html", "_blank"]]), "opened " + JSON.stringify(opened));
      expect(new URL(b.page.url()).pathname === "/", "the page navigated to " + b.page.url());
      // Another site's page, an address that would run script in the page or smuggle a second
      // line: the button opens the game's own privacy page instead.
      for (const bad of ["https://example.org/privacy", "javascript:alert(1)", "data:text/html,hi", "https://example.org/\nx"]) {
        await b.page.goto(base + "?test&memory&privacy=" + encodeURIComponent(bad));
        await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready());
        const m = await until(b.page, 15, (s) => menu(s) && s.privacy, "the menu");
        await b.page.touchscreen.tap(...Object.values(await at(b.page, m.privacy)));
        await advance(b.page, 0.5);
        const own = await b.page.evaluate(() => window.opened);
        expect(JSON.stringify(own) === JSON.stringify([["https://hexwest.example/privacy", "_blank"]]),
               bad + ": opened " + JSON.stringify(own));
      }
      // Turned to landscape: the game keeps its portrait shape, full height, bars beside it.
      await b.page.setViewportSize({width: 640, height: 360});
      await b.page.waitForFunction(() => window.hexwest.state().height === 720);
      s = await state(b.page);
      expect(s.width === Math.floor(360 * 9 / 16) * 2, "landscape canvas " + s.width + "x" + s.height);
      await advance(b.page, 0.5);
      const box = await b.page.locator("#canvas").boundingBox();
      expect(Math.abs(box.x + box.width / 2 - 320) <= 1, "not centred: " + JSON.stringify(box));
    } finally {
      await b.close();
    }
  });

  await check("a corrupt stored record is kept aside and the game starts afresh", async () => {
    const b = await browser();
    try {
      await b.page.goto(base + "?test");
      await b.page.evaluate((item) => localStorage.setItem(item, JSON.stringify({"_playerSave_SW": "{\"playerCoins\": 12, broken"})), ITEM);
      await b.page.reload();
      await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready());
      await until(b.page, 15, menu, "the menu");
      await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
      const copy = await storedRecord(b.page, "_playerSave_SW.corrupt");
      expect(copy === "{\"playerCoins\": 12, broken", "the broken record was not kept: " + copy);
      const fresh = await storedRecord(b.page, "_playerSave_SW");
      expect(fresh && JSON.parse(fresh), "no fresh record: " + fresh);
    } finally {
      await b.close();
    }
  });

  await check("a store that is not JSON is kept aside and the backup loaded, as the desktop's file", async () => {
    const b = await browser();
    try {
      await b.page.goto(base + "?test");
      // A good save from an earlier session, then a current item cut short.
      const good = {"_playerSave_SW": JSON.stringify({playerCoins: 340, currencyState: 13, playerCurrentMission: 3})};
      await b.page.evaluate(([item, good]) => {
        localStorage.setItem(item + ".bak", JSON.stringify(good, null, 2) + "\n");
        localStorage.setItem(item, "{\n  \"_countrySave\": \"{\\\"sta");
      }, [ITEM, good]);
      await b.page.reload();
      await b.page.waitForFunction(() => window.hexwest && window.hexwest.ready());
      const s = await until(b.page, 15, menu, "the menu");
      expect(s.mission === 3, "the backup's progress was not loaded: mission " + s.mission);
      const aside = await b.page.evaluate((item) => Object.keys(localStorage).filter((k) => k.startsWith(item + ".corrupt-")), ITEM);
      expect(aside.length === 1, "kept aside: " + JSON.stringify(aside));
      const kept = await b.page.evaluate((k) => localStorage.getItem(k), aside[0]);
      expect(kept.startsWith("{\n  \"_countrySave\""), "the broken bytes were not kept: " + kept);
      const item = await b.page.evaluate((item) => JSON.parse(localStorage.getItem(item)), ITEM);
      expect(JSON.parse(item._playerSave_SW).playerCurrentMission === 3, "the item was not put back from the backup");
    } finally {
      await b.close();
    }
  });

  const refusals = {
    "disabled (private mode)": () => {
      Object.defineProperty(window, "localStorage", {get() { throw new DOMException("denied", "SecurityError"); }});
    },
    "full": () => {
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    },
  };
  for (const [how, init] of Object.entries(refusals)) {
    await check("localStorage " + how + ": the game plays on and says so once", async () => {
      const b = await browser({init});
      try {
        await load(b.page, base + "?test&bot=greedy&seed=2");
        await until(b.page, 60, (s) => s.inGame, "in a level");
        await advance(b.page, 5);
        await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
        // Back, a little more play, and away again: still one notice.
        await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pageshow")));
        await advance(b.page, 5);
        await b.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
        const s = await state(b.page);
        const shown = await b.page.evaluate(() => !document.getElementById("notice").hidden &&
                                                  document.getElementById("notice").textContent);
        expect(shown && /cannot be saved/.test(shown), "no notice: " + shown);
        const told = b.log.filter((l) => /cannot be saved/.test(l)).length;
        expect(told === 1, "told " + told + " times");
        expect(JSON.parse(s.store._playerSave_SW), "the record in memory is not JSON");
      } finally {
        await b.close();
      }
    });
  }

  await check("the service worker keeps the game for offline play", async () => {
    const b = await browser();
    try {
      await load(b.page, base + "?memory");
      await b.page.evaluate(() => navigator.serviceWorker.ready);
      await b.page.waitForFunction(() => !!navigator.serviceWorker.controller || (location.reload(), false), null,
                                   {timeout: 30000}).catch(() => {});
      await b.page.reload();
      await b.page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 30000});
      await b.context.setOffline(true);
      await b.page.reload();
      await b.page.waitForFunction(() => window.hexwestFirstFrameMs > 0 || window.hexwestError, null, {timeout: 30000});
      expect(!(await b.page.evaluate(() => window.hexwestError)), "offline start failed");
      const manifest = await b.page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
      expect(manifest.orientation === "portrait" && manifest.icons.length >= 2, "manifest " + JSON.stringify(manifest));
    } finally {
      await b.close();
    }
  });

  // The same virtual moment in the browser and on the desktop: the menu over the campaign
  // map, and a level in play with the greedy bot's units on it.
  const desktop = args.desktop && fs.existsSync(args.desktop) ? args.desktop : "";
  let xvfb = "";
  try {
    xvfb = execFileSync("sh", ["-c", "command -v xvfb-run"], {encoding: "utf8"}).trim();
  } catch (e) { /* none */ }
  const windows = [
    {name: "dpr 1", viewport: {width: 540, height: 960}, dpr: 1, moments: [12, 24]},
    {name: "dpr 2", viewport: {width: 540, height: 960}, dpr: 2, moments: [24]},
    {name: "dpr 3", viewport: {width: 360, height: 640}, dpr: 3, moments: [24]},
    {name: "landscape", viewport: {width: 1280, height: 720}, dpr: 1, moments: [24]},
  ];
  if (!desktop || !xvfb) {
    console.log("skipped: canvas against the desktop (" + (desktop ? "no xvfb-run" : "no desktop hexwest") + ")");
  } else {
    for (const w of windows) {
      await check("canvas matches the desktop's --screenshot at " + w.name, async () => {
        const b = await browser({viewport: w.viewport, dpr: w.dpr});
        try {
          await load(b.page, base + "?test&memory&bot=greedy&seed=2");
          let done = 0;
          for (const moment of w.moments) {
            await advance(b.page, moment - done);
            done = moment;
            const block = 4 * w.dpr;
            const web = await pageBlocks(b.page, block);
            const png = path.join(args.work, "desktop-" + w.name.replace(/ /g, "") + "-" + moment + ".png");
            execFileSync(xvfb, ["-a", "-s", "-screen 0 1920x1080x24", desktop, "--screenshot", png, "--at", String(moment),
                                "--bot", "greedy", "--seed", "2", "--size", web.width + "x" + web.height],
                         {stdio: "pipe", env: {...process.env, ASAN_OPTIONS: "detect_leaks=0"}});
            const result = compare(web, blocks(readPng(png), block));
            console.log("     " + w.name + " at " + moment + " s (" + web.width + "x" + web.height + "): " + result.why);
            expect(result.ok, "the frames differ: " + result.why);
          }
        } finally {
          await b.close();
        }
      });
    }
  }

  server.close();
  const failed = results.filter((r) => !r.ok);
  console.log(results.length - failed.length + " of " + results.length + " browser checks passed");
  return failed.length ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.log("FAIL: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
