// The browser page's pictures in docs/screenshots (web_*.png), at a fixed moment of the
// virtual clock with the greedy bot playing, in headless Chromium as the browser test runs it:
//   node tools/web/page-shots.js [page folder, default build/web/page] [out, default docs/screenshots]
// Needs tests/web's packages (npm ci there, or scripts/install-web-deps.sh).
const path = require("path"), fs = require("fs"), os = require("os");
const root = path.resolve(__dirname, "../..");
const {chromium} = require(path.join(root, "tests/web/node_modules/playwright-core"));
const {serve, findProgram} = require(path.join(root, "tests/web/harness.js"));
(async () => {
  const folder = path.resolve(process.argv[2] || path.join(root, "build/web/page"));
  const out = path.resolve(process.argv[3] || path.join(root, "docs/screenshots"));
  const server = await serve(folder);
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const shots = [
    {name: "web_phone.png", viewport: {width: 390, height: 844}, dpr: 1, mobile: true, at: 24},
    {name: "web_landscape.png", viewport: {width: 1024, height: 576}, dpr: 1, mobile: false, at: 24},
  ];
  for (const s of shots) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "shot-"));
    const ctx = await chromium.launchPersistentContext(profile, {executablePath: findProgram("chromium"), headless: true,
      args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"].concat(
          process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
      viewport: s.viewport, deviceScaleFactor: s.dpr, hasTouch: true, isMobile: s.mobile});
    const page = ctx.pages()[0] || await ctx.newPage();
    await page.goto(base + "?test&bot=greedy&seed=2");
    await page.waitForFunction(() => window.hexwest && window.hexwest.ready(), null, {timeout: 60000});
    await page.evaluate((t) => window.hexwest.advance(t), s.at);
    await page.waitForTimeout(500);
    await page.screenshot({path: path.join(out, s.name)});
    await ctx.close();
    fs.rmSync(profile, {recursive: true, force: true});
    console.log(s.name);
  }
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
