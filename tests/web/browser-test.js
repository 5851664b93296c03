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
// ratios 1, 2 and 3 and in a landscape window. Prints the first-frame time, the page's size,
// and the cold and repeat load times over DevTools' "Slow 4G" from tools/web/serve.py.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {execFileSync, spawn} = require("child_process");
const {chromium} = require("playwright-core");
const {parseArgs, findProgram, serve, readPng, blocks, frameBlocks, compare, desktopShot, checks, expect, menu, ITEM,
       state, advance, until, storedRecord, freePort} = require("./harness.js");

const args = parseArgs({page: "", desktop: "", sim: "", only: "", work: path.join(os.tmpdir(), "hexwest-browser-test")});
const {check, finish} = checks(args.only);
fs.mkdirSync(args.work, {recursive: true});

// ---------- the browser ----------
// DevTools' "Slow 4G" preset.
const SLOW_4G = {offline: false, latency: 150 * 3.75, downloadThroughput: (1.6 * 1000 * 1000) / 8 * 0.9,
                 uploadThroughput: (750 * 1000) / 8 * 0.9};

const CHROMIUM = process.env.HEXWEST_CHROMIUM || findProgram("chromium", "chromium-browser");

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
    locale: options.locale || "en-US",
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

// Runs in the page: the animation frames' intervals over `seconds` of the real clock, how
// many of them the game drew, and the live units (both sides, then ours) at the start and
// the end. With `step`, each animation frame moves the game's virtual clock on by that much
// first, as the real clock would.
function sampleFrames({seconds, step}) {
  return new Promise((done) => {
    const first = window.hexwest.state();
    const intervals = [];
    let start = 0, last = 0;
    const tick = (now) => {
      if (start) intervals.push(now - last);
      else start = now;
      last = now;
      if (now - start < seconds * 1000) {
        if (step) window.hexwest.advance(step);
        return requestAnimationFrame(tick);
      }
      const end = window.hexwest.state();
      done({intervals, elapsed: now - start, drawn: end.framesDrawn - first.framesDrawn, width: end.width, height: end.height,
            units: first.units + "-" + end.units + " units (" + first.unionUnits + "-" + end.unionUnits + " ours)"});
    };
    requestAnimationFrame(tick);
  });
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
      // The game's own "TAP TO PLAY" is the one prompt: the page shows none of its own.
      const prompts = await b.page.evaluate(() => [...document.body.querySelectorAll("div")].filter((d) => !d.hidden && /tap/i.test(d.textContent)).length);
      expect(prompts === 0, prompts + " tap prompts of the page's own");
      const before = await b.page.evaluate(() => Module.hexwestAudio.ctx.state);
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.storeButton)));
      // The click has two takes; either one is the tap heard.
      await b.page.waitForFunction(() => Object.keys(Module.hexwestAudio.clips).some((c) => c.startsWith("button_click")),
                                   null, {timeout: 10000});
      const audio = await b.page.evaluate(() => Module.hexwestAudio.ctx.state);
      expect(audio === "running", "sound after the tap: " + audio + " (before: " + before + ")");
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

  await check("a Chinese browser gets the game and the page in Chinese; the address can say otherwise", async () => {
    const b = await browser({locale: "zh-CN"});
    try {
      await load(b.page, base + "?test&memory");
      let s = await until(b.page, 15, menu, "the menu");
      const line = await b.page.evaluate(() => document.getElementById("status").textContent);
      expect(s.language === "zh" && line.startsWith("正在"), "language " + s.language + ", page says " + line);
      await load(b.page, base + "?test&memory&lang=en");
      s = await until(b.page, 15, menu, "the menu");
      expect(s.language === "en", "?lang=en gave " + s.language);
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

  // The privacy button rides on the menu's top strip, which slides in from above the screen:
  // it is tapped where it comes to rest.
  const privacyInPlace = async (page, what) => {
    await until(page, 15, (s) => menu(s) && s.privacy, what);
    await advance(page, 1);
    return state(page);
  };

  await check("the privacy page opens in a new tab and the game stays; a phone on its side pauses", async () => {
    const b = await browser({mobile: true, viewport: {width: 360, height: 640}, dpr: 2,
                             init: () => { window.opened = []; window.open = (url, target) => { window.opened.push([url, target]); return null; }; }});
    try {
      // The page's own site may name its privacy page; nothing else may (see below).
      await load(b.page, base + "?test&memory&privacy=" + encodeURIComponent(base + "privacy.html"));
      let s = await privacyInPlace(b.page, "the menu with its privacy button");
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
        const m = await privacyInPlace(b.page, "the menu");
        await b.page.touchscreen.tap(...Object.values(await at(b.page, m.privacy)));
        await advance(b.page, 0.5);
        const own = await b.page.evaluate(() => window.opened);
        expect(JSON.stringify(own) === JSON.stringify([["https://hexwest.example/privacy", "_blank"]]),
               bad + ": opened " + JSON.stringify(own));
      }
      // Turned on its side, the phone asks to be turned back and the game pauses; upright
      // again, it plays on at the full size.
      await b.page.setViewportSize({width: 640, height: 360});
      await b.page.waitForFunction(() => window.hexwest.away());
      const turn = await b.page.evaluate(() => { const t = document.getElementById("turn"); return !t.hidden && t.textContent; });
      expect(/turn your phone/i.test(turn), "no turn-your-phone screen: " + turn);
      await b.page.setViewportSize({width: 360, height: 640});
      await b.page.waitForFunction(() => !window.hexwest.away() && document.getElementById("turn").hidden);
      s = await state(b.page);
      expect(s.width === 720 && s.height === 1280, "canvas " + s.width + "x" + s.height + " upright again");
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

  await check("the service worker keeps the game for offline play, with an iPhone's home-screen icon", async () => {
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
      // Added to an iPhone's home screen: its icon, full screen, a status bar over the game.
      const home = await b.page.evaluate(async () => {
        const icon = new Image();
        icon.src = document.querySelector("link[rel=apple-touch-icon]").href;
        await icon.decode();
        const meta = (name) => (document.querySelector("meta[name=" + name + "]") || {}).content;
        return {icon: icon.naturalWidth + "x" + icon.naturalHeight, capable: meta("apple-mobile-web-app-capable"),
                bar: meta("apple-mobile-web-app-status-bar-style"), viewport: meta("viewport")};
      });
      expect(home.icon === "180x180" && home.capable === "yes" && home.bar && /viewport-fit=cover/.test(home.viewport),
             "home screen: " + JSON.stringify(home));
    } finally {
      await b.close();
    }
  });

  await check("cold load over Slow 4G from tools/web/serve.py, then a repeat visit from the service worker", async () => {
    // A python3 on PATH with brotli (Debian's python3-brotli) if there is one: serve.py then
    // sends brotli, as a host over https does; gzip otherwise.
    const pythons = (process.env.PATH || "").split(path.delimiter).map((d) => path.join(d, "python3")).filter((f) => fs.existsSync(f));
    const python = pythons.find((p) => { try { execFileSync(p, ["-c", "import brotli"], {stdio: "ignore"}); return true; } catch (e) { return false; } }) || pythons[0];
    if (!python) {
      console.log("     skipped: no python3 for tools/web/serve.py");
      return;
    }
    const port = await freePort();
    const served = spawn(python, [path.join(__dirname, "..", "..", "tools", "web", "serve.py"), "--port", String(port), folder],
                         {stdio: ["ignore", "pipe", "ignore"], env: {...process.env, HEXWEST_SERVE_QUIET: "1"}});
    // A phone: its screen's size and pixel ratio, touch.
    const b = await browser({mobile: true, viewport: {width: 390, height: 844}, dpr: 3});
    try {
      await new Promise((ready) => served.stdout.once("data", ready));
      const cdp = await b.page.context().newCDPSession(b.page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
      const url = "http://127.0.0.1:" + port + "/";
      const times = async () => {
        await b.page.waitForFunction(() => window.hexwestFirstFrameMs > 0 || window.hexwestError, null, {timeout: 60000});
        const first = await b.page.evaluate(() => window.hexwestFirstFrameMs);
        await b.page.waitForFunction(() => { const s = window.hexwest.state(); return s.mainPanel && !s.promo; }, null, {timeout: 60000});
        return {first, menu: await b.page.evaluate(() => performance.now())};
      };
      await b.page.goto(url);
      const cold = await times();
      const wire = await b.page.evaluate(() => performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
                                               .reduce((sum, e) => sum + e.transferSize, 0));
      await b.page.evaluate(() => navigator.serviceWorker.ready);
      await b.page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 60000});
      await b.page.goto(url);
      const again = await times();
      const fromWorker = await b.page.evaluate(() => performance.getEntriesByType("resource").every((e) => e.transferSize === 0));
      console.log("     Slow 4G (" + (wire / 1048576).toFixed(2) + " MB on the wire): first frame " + cold.first.toFixed(0) +
                  " ms, menu " + cold.menu.toFixed(0) + " ms; repeat visit: first frame " + again.first.toFixed(0) + " ms, menu " +
                  again.menu.toFixed(0) + " ms" + (fromWorker ? " (all from the service worker)" : ""));
      expect(wire < raw / 2, "served uncompressed: " + wire + " of " + raw + " bytes on the wire");
      expect(fromWorker, "the repeat visit went to the network");
    } finally {
      await b.close();
      served.kill();
    }
  });

  for (const [what, button] of [["the store", "storeButton"], ["the settings popup", "settingsButton"]]) {
    await check(what + " at rest draws nothing new", async () => {
      const b = await browser({mobile: true});
      try {
        await load(b.page, base + "?test&memory");
        let s = await until(b.page, 15, menu, "the menu");
        const closed = await b.page.evaluate(() => window.hexwest.frame().rgba.join());
        await b.page.touchscreen.tap(...Object.values(await at(b.page, s[button])));
        await advance(b.page, 3);
        expect(await b.page.evaluate(() => window.hexwest.frame().rgba.join()) !== closed, what + " did not open");
        // Ten seconds of game one frame at a time, as the browser would ask for them.
        const before = (await state(b.page)).framesDrawn;
        await b.page.evaluate(() => { for (let i = 0; i < 600; ++i) window.hexwest.advance(1 / 60); });
        const drawn = (await state(b.page)).framesDrawn - before;
        console.log("     " + what + " at rest: " + drawn + " frames drawn in 10 s of game");
        expect(drawn <= 10, drawn + " frames drawn in 10 s of " + what + " at rest");
      } finally {
        await b.close();
      }
    });
  }

  // For the record, on the real clock at a DPR-3 phone's size: frames drawn and main-thread
  // busy time over 10 s of the menu, the store and a paused level, and the frame intervals
  // in a level full of units, plain and with the CPU slowed 4x.
  await check("real clock at 390x844, dpr 3: frames drawn, main-thread time and frame intervals", async () => {
    const b = await browser({mobile: true, viewport: {width: 390, height: 844}, dpr: 3});
    try {
      const cdp = await b.page.context().newCDPSession(b.page);
      await cdp.send("Performance.enable");
      const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
      const sample = async (seconds, step = 0) => {
        const start = await busy();
        const out = await b.page.evaluate(sampleFrames, {seconds, step});
        out.busy = (await busy()) - start;
        return out;
      };
      const idle = async (what) => {
        const r = await sample(10);
        console.log("     " + what + ": " + (r.drawn / (r.elapsed / 1000)).toFixed(1) + " frames drawn a second, main thread " +
                    ((100 * r.busy) / (r.elapsed / 1000)).toFixed(1) + " % busy");
      };
      await load(b.page, base + "?memory");
      await b.page.waitForFunction(() => { const s = window.hexwest.state(); return s.mainPanel && !s.promo && s.play; }, null, {timeout: 30000});
      await idle("menu");
      const s = await state(b.page);
      await b.page.touchscreen.tap(...Object.values(await at(b.page, s.storeButton)));
      // The store's opening tweens: over once 30 animation frames in a row draw nothing.
      await b.page.waitForFunction(() => {
        const drawn = window.hexwest.state().framesDrawn;
        window.restSince = drawn === window.restDrawn ? window.restSince + 1 : 0;
        window.restDrawn = drawn;
        return window.restSince >= 30;
      }, null, {timeout: 30000, polling: "raf"});
      await idle("store");
      await load(b.page, base + "?memory&bot=greedy&seed=2");
      await b.page.waitForFunction(() => window.hexwest.state().inGame, null, {timeout: 60000});
      // Ten seconds in, the bot's first units are on the map.
      const started = (await state(b.page)).time;
      await b.page.waitForFunction((t) => window.hexwest.state().time > t + 10, started, {timeout: 90000});
      const report = (what, r) => {
        const sorted = r.intervals.slice().sort((x, y) => x - y);
        const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
        const missed = r.intervals.filter((i) => i > 20).length;
        console.log("     " + what + ": frame interval median " + at(0.5).toFixed(1) + " ms, p95 " + at(0.95).toFixed(1) + " ms, " +
                    missed + " of " + r.intervals.length + " over 20 ms, main thread " + ((100 * r.busy) / (r.elapsed / 1000)).toFixed(0) +
                    " % busy (" + r.drawn + " frames drawn at " + r.width + "x" + r.height + ", " + r.units + ")");
      };
      report("level", await sample(5));
      await cdp.send("Emulation.setCPUThrottlingRate", {rate: 4});
      report("level, CPU 4x slower", await sample(5));
      await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
      // The real clock's bot rarely gathers a crowd within a test's patience; the virtual clock
      // reaches the level's crowd at once and then moves one frame per animation frame, as a
      // player's game would: first at the full ratio 2 (780x1688), then with the page's
      // pixel ratio following the frames (after 3 s to settle).
      await load(b.page, base + "?test&memory&bot=greedy&seed=2");
      // The bot's first level is the same frame for frame: one pass finds its largest crowd,
      // the next stops a second before it.
      const crowd = await b.page.evaluate(() => {
        const h = window.hexwest;
        let best = {units: -1};
        let t = 0;
        for (; t < 60 && !h.state().inGame; ++t) h.advance(1);
        for (; t < 300 && h.state().inGame; ++t) {
          h.advance(1);
          const s = h.state();
          if (s.inGame && s.units > best.units) best = {units: s.units, ours: s.unionUnits, at: t + 1};
        }
        return best;
      });
      console.log("     the crowd: " + crowd.units + " live units (" + crowd.ours + " ours) " + crowd.at + " s into the bot's first game");
      for (const [rate, watch] of [[1, false], [1, true], [4, true]]) {
        await load(b.page, base + "?test&memory&bot=greedy&seed=2");
        await advance(b.page, crowd.at - (watch ? 4 : 1));
        await cdp.send("Emulation.setCPUThrottlingRate", {rate});
        if (watch) {
          await b.page.evaluate(() => window.hexwest.watchFrames && window.hexwest.watchFrames());
          await sample(3, 1 / 60);
        }
        report("level's crowd" + (watch ? "" : " at ratio 2") + (rate > 1 ? ", CPU 4x slower" : ""), await sample(5, 1 / 60));
      }
      await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
      await load(b.page, base + "?memory&bot=greedy&seed=2");
      await b.page.waitForFunction(() => window.hexwest.state().inGame, null, {timeout: 60000});
      await b.page.setViewportSize({width: 844, height: 390});
      await b.page.waitForFunction(() => window.hexwest.away());
      await idle("level paused (phone on its side)");
    } finally {
      await b.close();
    }
  });

  // The same virtual moment in the browser and on the desktop: the menu over the campaign
  // map, and a level in play with the greedy bot's units on it.
  const desktop = args.desktop && fs.existsSync(args.desktop) && findProgram("xvfb-run") ? args.desktop : "";
  const windows = [
    {name: "dpr 1", viewport: {width: 540, height: 960}, dpr: 1, moments: [12, 24]},
    {name: "dpr 2", viewport: {width: 540, height: 960}, dpr: 2, moments: [24]},
    // A DPR-3 phone: drawn at ratio 2 (780x1688, not 1170x2532) and scaled up by the browser.
    {name: "dpr 3", viewport: {width: 390, height: 844}, dpr: 3, moments: [24], canvas: [780, 1688]},
    {name: "landscape", viewport: {width: 1280, height: 720}, dpr: 1, moments: [24]},
  ];
  if (!desktop) {
    console.log("skipped: canvas against the desktop (no desktop hexwest or no xvfb-run)");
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
            // The page draws at most twice the CSS pixels, whatever the screen's ratio.
            const block = 4 * Math.min(w.dpr, 2);
            const web = await b.page.evaluate(frameBlocks, block);
            expect(!w.canvas || (web.width === w.canvas[0] && web.height === w.canvas[1]), "drawn at " + web.width + "x" + web.height);
            const png = path.join(args.work, "desktop-" + w.name.replace(/ /g, "") + "-" + moment + ".png");
            desktopShot(desktop, png, moment, web.width, web.height);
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
  return finish("browser");
}

main().then((code) => process.exit(code), (e) => {
  console.log("FAIL: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
