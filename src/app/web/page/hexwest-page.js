// The page around the game: sizes the canvas, turns pointer events into the one finger,
// tells the game when the tab is left and when it is back, wakes the sound on the first
// touch, and shows the game's few messages. Loaded before hexwest.js, which picks up
// `Module` from here.
"use strict";

(function () {
  // The phone layout the game is made for: wider windows get bars at the sides, taller
  // phones use the whole height (as the desktop window does).
  const PORTRAIT_W = 9, PORTRAIT_H = 16;
  const DOWN = 0, MOVE = 1, UP = 2;
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  const tapHint = document.getElementById("tap");
  const query = new URLSearchParams(location.search);
  const testMode = query.has("test");
  let ready = false;

  // CSS size of the game inside the safe area, and its backing size in device pixels.
  function fit() {
    const style = getComputedStyle(stage);
    const boxW = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const boxH = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const cssH = Math.max(1, Math.floor(boxH));
    const cssW = Math.max(1, Math.floor(Math.min(boxW, (boxH * PORTRAIT_W) / PORTRAIT_H)));
    const dpr = window.devicePixelRatio || 1;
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

  // Browsers start audio suspended until the player touches the page.
  // When the browser holds the sound back, a hint asks for the tap that releases it; the tap
  // passes through to the game as well.
  function wakeSound() {
    const audio = Module.hexwestAudio;
    if (audio && audio.ctx.state === "suspended" && !away) audio.ctx.resume().catch(() => {});
    tapHint.hidden = true;
  }

  // Hidden tab, switched app, closed page: the phone's pause, which saves.
  let away = false;
  function setAway(leave) {
    if (leave === away) return;
    away = leave;
    if (ready) Module._hexwest_set_away(leave ? 1 : 0);
    const audio = Module.hexwestAudio;
    if (audio) (leave ? audio.ctx.suspend() : audio.ctx.resume()).catch(() => {});
  }
  document.addEventListener("visibilitychange", () => setAway(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => setAway(true));
  window.addEventListener("pageshow", () => { if (document.visibilityState === "visible") setAway(false); });
  // Phones drop the GL context of a page left in the background for long. The game has
  // saved on leaving; coming back starts it afresh from that save.
  canvas.addEventListener("webglcontextlost", (e) => { e.preventDefault(); setAway(true); });
  canvas.addEventListener("webglcontextrestored", () => location.reload());
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  let noticeTimer = 0;
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 8000);
  }

  // One tab holds the save. A tab that sees another one save (the storage event comes only
  // from other tabs) knows its own copy is older: its next save would be refused, so it says
  // so now and offers to play here. Playing here asks the other tab to save and let go,
  // then reloads, which reads the save afresh.
  const tabs = "BroadcastChannel" in window ? new BroadcastChannel("hexwest") : null;
  let elsewhere = null;
  function offerToPlayHere(text) {
    if (elsewhere) return;
    elsewhere = document.createElement("div");
    elsewhere.id = "elsewhere";
    elsewhere.style.cssText = "position:fixed;left:50%;top:1em;transform:translateX(-50%);max-width:90vw;" +
      "padding:0.6em 1em;border-radius:0.5em;background:rgba(20,24,36,0.94);text-align:center";
    elsewhere.textContent = text + " ";
    const here = document.createElement("button");
    here.textContent = "Play here";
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
      offerToPlayHere("Hex West is open in another tab, which has just saved: this one no longer saves.");
  });
  if (tabs) {
    tabs.onmessage = (e) => {
      if (e.data !== "take" || !ready) return;
      Module._hexwest_hand_over();
      tabs.postMessage("released");
      offerToPlayHere("Hex West is now played in another tab.");
    };
  }

  window.Module = {
    canvas: canvas,
    preRun: [fit],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    hexwestStarted: () => {
      ready = true;
      fit();
      if (document.visibilityState === "hidden") setAway(true);
    },
    hexwestFirstFrame: () => {
      window.hexwestFirstFrameMs = performance.now();
      status.hidden = true;
      const audio = Module.hexwestAudio;
      if (audio && audio.ctx.state === "suspended") tapHint.hidden = false;
    },
    hexwestNotice: showNotice,
    hexwestFail: (text) => {
      status.textContent = text;
      status.hidden = false;
      window.hexwestError = text;
    },
  };

  // What the browser test reads and drives; harmless for a player.
  window.hexwest = {
    testMode: testMode,
    ready: () => ready,
    state: () => (ready ? JSON.parse(Module.UTF8ToString(Module._hexwest_state())) : null),
    advance: (seconds) => Module._hexwest_advance(seconds),
    // The game's last frame: {width, height, rgba (rows from the top)}.
    frame: () => {
      const ptr = Module._hexwest_read_frame();
      const width = Module._hexwest_frame_width(), height = Module._hexwest_frame_height();
      return {width: width, height: height, rgba: Module.HEAPU8.slice(ptr, ptr + width * height * 4)};
    },
  };

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((err) => console.warn("hexwest: no offline copy: " + err));
    });
  }
})();
