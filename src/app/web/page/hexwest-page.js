// The page around the game: sizes the canvas, turns pointer events into the one finger,
// tells the game when the tab is left (or the phone turned sideways) and when it is back,
// wakes the sound on the first tap, and shows the game's few messages. Loaded before
// hexwest.js, which picks up `Module` from here.
"use strict";

(function () {
  // The phone layout the game is made for: wider windows get bars at the sides, taller
  // phones use the whole height (as the desktop window does).
  const PORTRAIT_W = 9, PORTRAIT_H = 16;
  const DOWN = 0, MOVE = 1, UP = 2;
  // Past twice the CSS pixels a phone's screen would draw more than twice the pixels for text
  // and edges no sharper to the eye; the browser scales the canvas up.
  const MAX_PIXEL_RATIO = 2;
  // A phone whose frames run slow (a weak GPU, software GL) draws fewer pixels rather than
  // fewer frames. What the eye catches is the frame that misses its turn, even when most
  // are on time, so a window of FRAME_WINDOW frames with more than MISSES_TO_STEP_DOWN of
  // them past SLOW_FRAME_MS steps the ratio down by RATIO_STEP (2, 1.5, then 1: text stays
  // sharp enough to read at each). A ratio is tried again only after QUIET_WINDOWS windows
  // in a row with at most one miss; when that try is soon too slow again, the wait before
  // the next one doubles, so a phone at its limit settles instead of swinging.
  const SLOW_FRAME_MS = 20, FRAME_WINDOW = 60, RATIO_STEP = 0.5;
  const MISSES_TO_STEP_DOWN = 5, QUIET_WINDOWS = 5, MAX_QUIET_WINDOWS = 160;
  let pixelRatioCap = MAX_PIXEL_RATIO;
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  const turn = document.getElementById("turn");
  // A phone on its side: a touch screen in landscape too low for the portrait game.
  const sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse) and (max-height: 500px)");
  const query = new URLSearchParams(location.search);
  const testMode = query.has("test");
  let ready = false;

  // The page's own lines show before the game and its table of texts have loaded (or when the
  // game cannot load at all); they take the language the game starts in when the player has
  // not picked one (the locale's).
  const PAGE_TEXT = {
    en: {
      noWebGL: "This browser cannot show the game: WebGL 2 is not available.",
      cannotRun: (why) => "This browser cannot run the game (" + why + ").",
      scriptFailed: "its script failed",
      noSound: "This browser gives the game no sound: it plays on in silence.",
      noOffline: "This browser keeps no offline copy of the game: it needs the network to start.",
      playHere: "Play here",
      savedElsewhere: "Hex West is open in another tab, which has just saved: this one no longer saves.",
      playedElsewhere: "Hex West is now played in another tab.",
    },
    zh: {
      noWebGL: "此浏览器无法显示游戏：不支持 WebGL 2。",
      cannotRun: (why) => "此浏览器无法运行游戏（" + why + "）。",
      scriptFailed: "脚本出错",
      noSound: "此浏览器不能为游戏发声：游戏将静音进行。",
      noOffline: "此浏览器不能离线保存游戏：启动时需要联网。",
      playHere: "在这里玩",
      savedElsewhere: "六角西部已在另一个标签页中打开并刚刚存档：这个标签页不再存档。",
      playedElsewhere: "六角西部现在在另一个标签页中进行。",
    },
  };
  const chinese = /^zh($|[^a-z])/i.test(query.get("lang") || navigator.language || "");
  const text = chinese ? PAGE_TEXT.zh : PAGE_TEXT.en;
  if (chinese) {
    document.documentElement.lang = "zh-Hans";
    status.textContent = "正在载入六角西部……";
    turn.textContent = "请把手机竖过来玩";
  }

  // CSS size of the game inside the safe area, and its backing size in device pixels.
  function fit() {
    const style = getComputedStyle(stage);
    const boxW = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const boxH = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const cssH = Math.max(1, Math.floor(boxH));
    const cssW = Math.max(1, Math.floor(Math.min(boxW, (boxH * PORTRAIT_W) / PORTRAIT_H)));
    const dpr = Math.min(window.devicePixelRatio || 1, pixelRatioCap);
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    const w = Math.max(1, Math.round(cssW * dpr));
    const h = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (ready) Module._hexwest_resize(w, h);
  }

  let lastFrame = 0, frames = 0, misses = 0;
  let quietWindows = 0, quietNeeded = QUIET_WINDOWS, windowsSinceUp = Infinity;
  function setPixelRatioCap(cap) {
    pixelRatioCap = cap;
    // The frames right after a resize pay for it: the next window starts afresh.
    frames = misses = 0;
    fit();
  }
  function judgeWindow() {
    const screenRatio = window.devicePixelRatio || 1;
    const top = Math.min(MAX_PIXEL_RATIO, screenRatio);
    ++windowsSinceUp;
    if (misses >= MISSES_TO_STEP_DOWN) {
      quietWindows = 0;
      // Too slow again soon after a step up: that ratio waits twice as long for its next try.
      if (windowsSinceUp <= QUIET_WINDOWS) quietNeeded = Math.min(MAX_QUIET_WINDOWS, quietNeeded * 2);
      if (Math.min(pixelRatioCap, screenRatio) > 1)
        setPixelRatioCap(Math.max(1, Math.min(pixelRatioCap, top) - RATIO_STEP));
      return;
    }
    quietWindows = misses <= 1 ? quietWindows + 1 : 0;
    if (quietWindows >= quietNeeded && pixelRatioCap < top) {
      quietWindows = 0;
      windowsSinceUp = 0;
      setPixelRatioCap(Math.min(top, pixelRatioCap + RATIO_STEP));
    }
  }
  let watching = false;
  function watchFrames(now) {
    watching = true;
    // A frame that follows a pause or a hidden tab says nothing of the drawing.
    if (lastFrame && !away) {
      ++frames;
      if (now - lastFrame > SLOW_FRAME_MS) ++misses;
    }
    lastFrame = away ? 0 : now;
    if (frames === FRAME_WINDOW) {
      judgeWindow();
      frames = misses = 0;
    }
    requestAnimationFrame(watchFrames);
  }

  // The first finger down is the finger; others are ignored until it lifts.
  let finger = null;
  function send(kind, e) {
    const rect = canvas.getBoundingClientRect();
    const x = ((e.clientX - rect.left) * canvas.width) / Math.max(rect.width, 1);
    const y = ((e.clientY - rect.top) * canvas.height) / Math.max(rect.height, 1);
    if (ready) Module._hexwest_pointer(kind, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    wakeSound();
    if (finger !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    finger = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* released already */ }
    send(DOWN, e);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerId !== finger) return;
    e.preventDefault();
    send(MOVE, e);
  });
  function lift(e) {
    wakeSound();
    if (e.pointerId !== finger) return;
    e.preventDefault();
    finger = null;
    send(UP, e);
  }
  canvas.addEventListener("pointerup", lift);
  canvas.addEventListener("pointercancel", lift);
  // No long-press menu, no double-tap zoom, no scrolling or pull-to-refresh while dragging.
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    document.addEventListener(type, (e) => e.preventDefault());
  for (const type of ["touchstart", "touchmove", "touchend"])
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); wakeSound(); }, {passive: false});

  // Browsers start audio suspended until the player touches the page: the game's own first
  // tap ("TAP TO PLAY") wakes it. WebKit lets only the end of a touch do that, so every
  // step of a touch tries.
  function wakeSound() {
    const audio = Module.hexwestAudio;
    if (audio && audio.ctx.state === "suspended" && !away) audio.ctx.resume().catch(() => {});
  }

  // Hidden tab, switched app, closed page, or the phone on its side: the phone's pause, which
  // saves.
  let away = false, hidden = false;
  function setAway(leave) {
    if (leave === away) return;
    away = leave;
    if (ready) Module._hexwest_set_away(leave ? 1 : 0);
    const audio = Module.hexwestAudio;
    if (audio) (leave ? audio.ctx.suspend() : audio.ctx.resume()).catch(() => {});
  }
  function update() {
    turn.hidden = !sideways.matches;
    setAway(hidden || sideways.matches);
  }
  function setHidden(leave) {
    hidden = leave;
    update();
  }
  document.addEventListener("visibilitychange", () => setHidden(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => setHidden(true));
  window.addEventListener("pageshow", () => { if (document.visibilityState === "visible") setHidden(false); });
  sideways.addEventListener("change", update);
  // Phones drop the GL context of a page left in the background for long. The game has
  // saved on leaving; coming back starts it afresh from that save.
  canvas.addEventListener("webglcontextlost", (e) => { e.preventDefault(); setHidden(true); });
  canvas.addEventListener("webglcontextrestored", () => location.reload());
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  // Notices that come together stand together, one a line, until they have been read.
  let noticeTimer = 0;
  const noticeLines = [];
  function showNotice(text) {
    if (!noticeLines.includes(text)) noticeLines.push(text);
    notice.textContent = noticeLines.join("\n");
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.hidden = true;
      noticeLines.length = 0;
    }, 8000);
  }

  function fail(text) {
    status.textContent = text;
    status.hidden = false;
    window.hexwestError = text;
  }
  // A browser without WebGL 2 at all (or with it switched off) would stop the game's script
  // before it could say why; anything else that stops it before it runs is said plainly too.
  if (!window.WebGL2RenderingContext) fail(text.noWebGL);
  // After the game's loader has asked for its code, which then compiles beside this.
  else setTimeout(warmUp, 0);
  window.addEventListener("error", (e) => {
    if (!ready && !window.hexwestError) fail(text.cannotRun(e.message || text.scriptFailed));
  });

  // One tab holds the save. A tab that sees another one save (the storage event comes only
  // from other tabs) knows its own copy is older: its next save would be refused, so it says
  // so now and offers to play here. Playing here asks the other tab to save and let go,
  // then reloads, which reads the save afresh.
  const tabs = "BroadcastChannel" in window ? new BroadcastChannel("hexwest") : null;
  let elsewhere = null;
  function offerToPlayHere(message) {
    if (elsewhere) return;
    elsewhere = document.createElement("div");
    elsewhere.id = "elsewhere";
    elsewhere.style.cssText = "position:fixed;left:50%;top:1em;transform:translateX(-50%);max-width:90vw;" +
      "padding:0.6em 1em;border-radius:0.5em;background:rgba(20,24,36,0.94);text-align:center";
    elsewhere.textContent = message + " ";
    const here = document.createElement("button");
    here.textContent = text.playHere;
    here.addEventListener("click", () => {
      here.disabled = true;
      if (!tabs) return location.reload();
      tabs.onmessage = (e) => { if (e.data === "released") location.reload(); };
      tabs.postMessage("take");
      // A tab that was closed meanwhile never answers.
      setTimeout(() => location.reload(), 1500);
    });
    elsewhere.appendChild(here);
    document.body.appendChild(elsewhere);
  }
  window.addEventListener("storage", (e) => {
    if (e.key === "hexwest/prefs.json" && e.newValue !== null)
      offerToPlayHere(text.savedElsewhere);
  });
  if (tabs) {
    tabs.onmessage = (e) => {
      if (e.data !== "take" || !ready) return;
      Module._hexwest_hand_over();
      tabs.postMessage("released");
      offerToPlayHere(text.playedElsewhere);
    };
  }

  window.Module = {
    canvas: canvas,
    preRun: [fit],
    // The game's data comes inside the page (tools/web/inline-page.py), not as a file of its own.
    getPreloadedPackage: () => {
      const packed = window.hexwestData;
      if (!packed) return null;
      delete window.hexwestData;
      const text = atob(packed), bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return bytes.buffer;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    hexwestStarted: () => {
      ready = true;
      fit();
      hidden = document.visibilityState === "hidden";
      update();
      // The test mode's frames come from the test, not from the browser's clock.
      if (!testMode) requestAnimationFrame(watchFrames);
      // The test mode's virtual clock plays no sound by design.
      if (!Module.hexwestAudio && !testMode) showNotice(text.noSound);
    },
    hexwestFirstFrame: () => {
      window.hexwestFirstFrameMs = performance.now();
      status.hidden = true;
      keepOffline();
    },
    hexwestNotice: showNotice,
    hexwestFail: fail,
    onAbort: (what) => { if (!window.hexwestError) fail(text.cannotRun(what)); },
  };

  // Making the GL context, turning on its extensions, the GPU's first answer and the sound's
  // context take a tenth of a second and more on a phone: done now, that time goes by while
  // the game's code downloads and compiles. The game asks for its GL context with these
  // attributes (web/main.cpp) and gets this one; its GL library turns on the same extensions,
  // which are then on already. The sound takes the context made here (web/WebAudioOut.cpp);
  // the test mode's virtual clock plays none.
  function warmUp() {
    const gl = canvas.getContext("webgl2", {alpha: false, depth: false, stencil: false, antialias: false,
                                            powerPreference: "low-power"});
    if (gl) {
      for (const name of gl.getSupportedExtensions() || [])
        if (!name.includes("lose_context") && !name.includes("debug")) gl.getExtension(name);
      setTimeout(() => gl.getError(), 0);
    }
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (Audio && !testMode && !Module.hexwestAudioContext) {
      try { Module.hexwestAudioContext = new Audio(); } catch (e) { /* the game tries again */ }
    }
  }

  // What the browser test reads and drives; harmless for a player.
  window.hexwest = {
    testMode: testMode,
    ready: () => ready,
    away: () => away,
    state: () => (ready ? JSON.parse(Module.UTF8ToString(Module._hexwest_state())) : null),
    advance: (seconds) => Module._hexwest_advance(seconds),
    // A test that moves the game one frame per animation frame has the pixel ratio follow
    // its frames as a player's would; the other tests' frames come at the test's pace.
    watchFrames: () => { if (testMode && !watching) requestAnimationFrame(watchFrames); },
    // The game's last frame: {width, height, rgba (rows from the top)}.
    frame: () => {
      const ptr = Module._hexwest_read_frame();
      const width = Module._hexwest_frame_width(), height = Module._hexwest_frame_height();
      return {width: width, height: height, rgba: Module.HEAPU8.slice(ptr, ptr + width * height * 4)};
    },
  };

  // The offline copy, the manifest and the tab's icon once the game is up: their downloads
  // would share a slow line with the game's own, and from the browser's cache they cost
  // little afterwards.
  function keepOffline() {
    document.querySelector("link[rel=icon]").href = "icon-192.png";
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.appendChild(manifest);
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
      showNotice(text.noOffline);
      return;
    }
    navigator.serviceWorker.register("sw.js").catch((err) => {
      console.warn("hexwest: no offline copy: " + err);
      showNotice(text.noOffline);
    });
  }
})();
