// What the browser tests share, whatever drives the browser: a static server for the page
// and a free port for others, the program finder, the game's test hooks, the PNG reader and
// the block comparison against the desktop's screenshots, the desktop's screenshot itself,
// and the named checks.
"use strict";

const fs = require("fs");
const http = require("http");
const net = require("net");
const path = require("path");
const zlib = require("zlib");
const {execFileSync} = require("child_process");

// "--key value" pairs over the defaults.
function parseArgs(defaults) {
  const out = {...defaults};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, "")] = argv[i + 1];
  if (!out.page) throw new Error("--page <folder> is required");
  return out;
}

// The first of the names found on PATH, or "".
function findProgram(...names) {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], {encoding: "utf8"}).trim();
    } catch (e) { /* next */ }
  }
  return "";
}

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
// Runs in the page: the same means over the game's last frame.
function frameBlocks(block) {
    const f = window.hexwest.frame();
    const w = Math.floor(f.width / block), h = Math.floor(f.height / block);
    const values = new Array(w * h * 3).fill(0);
    for (let y = 0; y < h * block; ++y)
      for (let x = 0; x < w * block; ++x)
        for (let k = 0; k < 3; ++k) values[(Math.floor(y / block) * w + Math.floor(x / block)) * 3 + k] += f.rgba[(y * f.width + x) * 4 + k];
    return {w, h, width: f.width, height: f.height, values: values.map((v) => v / (block * block))};
}
function compare(a, b, meanLimit = 3) {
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
  return {ok: mean < meanLimit && share < 0.01, mean, why: "mean difference " + mean.toFixed(2) + ", blocks off " + (share * 100).toFixed(2) + " %"};
}

// ---------- the checks ----------
// Named checks that run one after another, each reporting itself; `only` is a regex of names.
function checks(only) {
  const results = [];
  async function check(name, fn) {
    if (only && !new RegExp(only).test(name)) return;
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
  // The closing line that ctest's log shows; the exit code for the process.
  function finish(what) {
    const failed = results.filter((r) => !r.ok);
    console.log(results.length - failed.length + " of " + results.length + " " + what + " checks passed");
    return failed.length ? 1 : 0;
  }
  return {check, finish};
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}


// The desktop game's --screenshot of the moment `at` of the greedy bot's seed-2 game, drawn
// at the page's canvas size; "" when there is no desktop game or no Xvfb to run it in.
function desktopShot(desktop, png, at, width, height) {
  const xvfb = findProgram("xvfb-run");
  if (!desktop || !fs.existsSync(desktop) || !xvfb) return "";
  execFileSync(xvfb, ["-a", "-s", "-screen 0 1920x1080x24", desktop, "--screenshot", png, "--at", String(at),
                      "--bot", "greedy", "--seed", "2", "--size", width + "x" + height],
               {stdio: "pipe", env: {...process.env, ASAN_OPTIONS: "detect_leaks=0"}});
  return png;
}

// The menu is up once the start-up has run (at time 0 nothing has been shown or hidden yet).
const menu = (s) => s.time > 0 && s.mainPanel && !s.promo && s.play;
// The store's one localStorage item: the text of the desktop's prefs.json.
const ITEM = "hexwest/prefs.json";

// A free port on the loopback, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// The game's test hooks, through anything with evaluate(fn, arg): a playwright or puppeteer
// page, or a WebDriver session.
const storedRecord = (b, key) =>
  b.evaluate(([item, key]) => { const t = localStorage.getItem(item); return t ? JSON.parse(t)[key] : null; }, [ITEM, key]);
const state = (b) => b.evaluate(() => window.hexwest.state());
const advance = (b, seconds) => b.evaluate((s) => window.hexwest.advance(s), seconds);
// Steps the game until `test` holds for its state, at most `limit` seconds of game time.
async function until(b, limit, test, what) {
  for (let t = 0; t <= limit; t += 0.5) {
    const s = await state(b);
    if (test(s)) return s;
    await advance(b, 0.5);
  }
  throw new Error("after " + limit + " s of game: not " + what + "; state " + JSON.stringify(await state(b)));
}

module.exports = {parseArgs, findProgram, serve, readPng, blocks, frameBlocks, compare, desktopShot, checks, expect, menu, ITEM,
                  state, advance, until, storedRecord, freePort};
